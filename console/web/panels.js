// panels.js: the simulated host around the agent: the host toolbar that starts a feature, the
// machine pendant, the part view, the part program, the results of the features measured, the
// command trace, the agent's events and help.
import { escapeHtml } from './forms.js';

const FEATURES = [
  ['POINT', 'Point'], ['RADIALPOINT', 'Radial point'], ['LINE', 'Line'], ['PLANE', 'Plane'],
  ['CIRCULARPLANE', 'Circular plane'], ['OFFSETPLANE', 'Offset plane'], ['CIRCLE', 'Circle'], ['ELLIPSE', 'Ellipse'],
  ['SPHERE', 'Sphere'], ['CYLINDER', 'Cylinder'], ['STEPCYLINDER', 'Step cylinder'], ['CONE', 'Cone'],
  ['WIDTH', 'Width'], ['AUTOFEATURE', 'Auto feature'],
];
const SWITCHES = ['NOREPORT', 'NOCODE', 'FORMFIT'];
const ROUND = ['circle', 'cylinder', 'cone', 'stepCylinder', 'sphere', 'ellipse'];

const $ = (id) => document.getElementById(id);

const cross = (u, v) => [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
const along = (c, u, s, v, t) => c.map((x, i) => x + s * u[i] + t * v[i]);

// A feature's outline in machine coordinates: the corners of a face or a slot, a line's ends, or a
// round feature's centre and radius.
function outline(f) {
  const d = f.d;
  if (f.kind === 'plane') {
    const u = d.uAxis, v = cross(d.normal, d.uAxis), [su, sv] = d.size;
    return { closed: true, points: [[-1, -1], [1, -1], [1, 1], [-1, 1]].map(([s, t]) => along(d.centre, u, s * su / 2, v, t * sv / 2)) };
  }
  if (f.kind === 'width') {
    const across = d.normal, lengthwise = cross(d.axis, d.normal);
    return { closed: true, points: [[-1, -1], [1, -1], [1, 1], [-1, 1]].map(([s, t]) => along(d.centre, across, s * d.width / 2, lengthwise, t * d.length / 2)) };
  }
  if (f.kind === 'line') return { closed: false, points: [d.start, d.end] };
  if (f.kind === 'ellipse') {
    return { centre: d.centre, radius: d.major / 2, minor: d.minor / 2, angle: -Math.atan2(d.majorAxis[1], d.majorAxis[0]) };
  }
  const diameter = d.diameter || d.topDiameter || (d.steps && Math.max(...d.steps.map((step) => step.diameter))) || 10;
  return { centre: d.centre || d.base, radius: diameter / 2 };
}

export class Panels {
  constructor(send) {
    this.send = send;
    this.host = null;
    this.status = { running: false };
    this.buildToolbar();
    this.buildPendant();
    $('partview').addEventListener('click', (e) => this.partClick(e));
    for (const tab of document.querySelectorAll('.paneltabs button'))
      tab.addEventListener('click', () => this.showPanel(tab.dataset.panel));
  }

  buildToolbar() {
    const bar = $('features');
    for (const [command, caption] of FEATURES) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = caption;
      button.dataset.command = command;
      button.addEventListener('click', () => {
        const switches = SWITCHES.filter((s) => $('sw-' + s).checked).map((s) => ' /' + s).join('');
        $('command').value = command + switches;
        this.start();
      });
      bar.appendChild(button);
    }
    const switches = $('switches');
    for (const s of SWITCHES) {
      const label = document.createElement('label');
      label.innerHTML = `<input type="checkbox" id="sw-${s}"${s === 'NOREPORT' ? ' checked' : ''}> /${s}`;
      switches.appendChild(label);
    }
    $('start').addEventListener('click', () => this.start());
    $('command').addEventListener('keydown', (e) => { if (e.key === 'Enter') this.start(); });
    $('hostcancel').addEventListener('click', () => this.send({ t: 'host', action: 'cancel' }));
  }

  start() {
    const command = $('command').value.trim();
    if (command) this.send({ t: 'host', action: 'start', command });
  }

  buildPendant() {
    $('take').addEventListener('click', () => {
      const feature = $('feature').value;
      const u = Number($('param-u').value || 0);
      const v = $('param-v').value.trim();
      this.machine(`touch ${feature} ${u}${v === '' ? '' : ' ' + Number(v)}`);
      $('param-u').value = String(Number((u + Number($('param-step').value || 0)).toFixed(3)));
    });
    $('feature').addEventListener('change', () => this.chooseFeature());
    for (const [id, action] of [['finish', 'finish'], ['delete', 'delete'], ['record', 'record']])
      $(id).addEventListener('click', () => this.machine(action));
    for (const answer of ['D', 'P', 'R'])
      $('answer-' + answer).addEventListener('click', () => this.machine('answer ' + answer));
    for (const name of ['onLine', 'dcc', 'inches'])
      $('sw-' + name).addEventListener('change', (e) => this.send({ t: 'machine', switch: name, value: e.target.checked }));
  }

  machine(action) { this.send({ t: 'machine', action }); }

  chooseFeature() {
    const feature = this.feature($('feature').value);
    if (!feature) return;
    const round = ROUND.includes(feature.kind);
    $('param-u').value = '0';
    $('param-v').value = '';
    $('param-step').value = round ? '120' : '20';
    $('param-u-label').textContent = round ? 'Angle °' : feature.kind === 'width' ? 'Face' : 'U mm';
    this.drawPart();
  }

  feature(name) { return this.host && this.host.part.features.find((f) => f.name === name); }

  load(host, status) {
    this.host = host;
    this.status = status;
    const select = $('feature');
    select.innerHTML = host.part.features.map((f) =>
      `<option value="${escapeHtml(f.name)}">${escapeHtml(f.name)} · ${escapeHtml(f.kind)}${f.internal ? ' (inner)' : ''}</option>`).join('');
    select.value = host.part.features.some((f) => f.name === 'BORE1') ? 'BORE1' : host.part.features[0]?.name;
    $('partname').textContent = host.part.name;
    this.chooseFeature();
    $('trace').innerHTML = '';
    this.addTrace(host.trace);
    this.render();
  }

  apply(changes, status) {
    const host = this.host;
    if (!host) return;
    if (status) this.status = status;
    if (changes) {
      for (const key of ['machine', 'points', 'program', 'completions', 'events', 'results'])
        if (changes[key] !== undefined) host[key] = changes[key];
      if (changes.trace) {
        host.trace.push(...changes.trace);
        this.addTrace(changes.trace);
      }
    }
    this.render();
  }

  render() {
    const { machine, program, completions, events } = this.host;
    $('sw-onLine').checked = machine.onLine;
    $('sw-dcc').checked = machine.dcc;
    $('sw-inches').checked = machine.inches;
    $('machinestate').textContent =
      `${machine.name} · plane ${machine.plane} · tip ${machine.tip} Ø${machine.tipDiameter} · probe ${machine.probe.map((v) => v.toFixed(2)).join(', ')}`;
    const waiting = machine.waiting ? `Waiting for ${machine.waitingFor || 'the operator'}` : machine.outstanding ? 'Busy' : 'Idle';
    $('waiting').textContent = waiting + (machine.queued ? ` · ${machine.queued} action(s) queued` : '');
    $('waiting').classList.toggle('live', !!machine.waiting);
    $('prompt').textContent = machine.prompt || '';
    $('promptbox').classList.toggle('shown', !!machine.prompt);
    $('program').textContent = program.join('\n');
    $('program-count').textContent = String(program.length);
    const last = completions.length ? `AgentComplete(${completions[completions.length - 1] ? 'True' : 'False'})` : '';
    $('agentstatus').textContent = this.status.running ? 'Agent running' : last || 'No agent';
    $('agentstatus').classList.toggle('running', !!this.status.running);
    for (const button of document.querySelectorAll('#features button, #start')) button.disabled = !!this.status.running;
    $('hostcancel').disabled = !this.status.running;
    $('events').innerHTML = events.map((e) => `<li>event ${e.event}${e.text ? ': ' + escapeHtml(e.text) : ''}</li>`).join('');
    this.renderResults();
    this.drawPart();
  }

  // Each feature saved in the session, the newest first: its report's rows with the actual, the
  // nominal and the deviation, a row out of tolerance in red.
  renderResults() {
    const results = this.host.results || [];
    if (this.resultsShown === results) return;
    this.resultsShown = results;
    $('results-count').textContent = String(results.length);
    $('results').innerHTML = [...results].reverse().map((f) =>
      `<table class="feature"><caption>${escapeHtml(f.name)} <span class="sub">${escapeHtml(f.kind)}${f.reported ? ' · reported' : ''}</span></caption>` +
      '<thead><tr><th></th><th>Actual</th><th>Nominal</th><th>Deviation</th></tr></thead><tbody>' +
      f.rows.map(([label, actual, nominal, deviation, out]) =>
        `<tr${out ? ' class="out"' : ''}><th>${escapeHtml(label)}</th><td>${escapeHtml(actual)}</td><td>${escapeHtml(nominal)}</td><td>${escapeHtml(deviation)}</td></tr>`).join('') +
      '</tbody></table>').join('');
  }

  addTrace(entries) {
    const table = $('trace');
    const html = entries.map((e) => `<tr class="${e.kind}"><td class="tick">${(e.tick / 1000).toFixed(2)}</td><td class="kind">${e.kind}</td>` +
      `<td>${escapeHtml(e.text)}</td><td>${e.status !== undefined ? e.status : ''}</td><td class="message">${escapeHtml(e.message || '')}</td></tr>`).join('');
    table.insertAdjacentHTML('beforeend', html);
    const panel = table.closest('.scroll');
    if (panel) panel.scrollTop = panel.scrollHeight;
  }

  showPanel(name) {
    for (const tab of document.querySelectorAll('.paneltabs button')) tab.classList.toggle('chosen', tab.dataset.panel === name);
    for (const panel of document.querySelectorAll('.lower .content')) panel.hidden = panel.id !== 'panel-' + name;
  }

  showHelp(url) {
    $('helpframe').src = url;
    this.showPanel('help');
  }

  // --- the part view ------------------------------------------------------------------------------

  // Machine coordinates to the view's two axes for the working plane.
  axes() {
    const plane = this.host.machine.plane;
    return plane === 'YZ' ? [1, 2] : plane === 'ZX' ? [2, 0] : [0, 1];
  }

  viewTransform(canvas) {
    const [a, b] = this.axes();
    let min = [Infinity, Infinity], max = [-Infinity, -Infinity];
    for (const f of this.host.part.features) {
      const shape = outline(f);
      const points = shape.points || [shape.centre.map((c) => c - shape.radius), shape.centre.map((c) => c + shape.radius)];
      for (const p of points) {
        min = [Math.min(min[0], p[a]), Math.min(min[1], p[b])];
        max = [Math.max(max[0], p[a]), Math.max(max[1], p[b])];
      }
    }
    const margin = 12;
    const scale = Math.min((canvas.clientWidth - 2 * margin) / (max[0] - min[0] || 1), (canvas.clientHeight - 2 * margin) / (max[1] - min[1] || 1));
    const ox = margin + ((canvas.clientWidth - 2 * margin) - scale * (max[0] - min[0])) / 2;
    const oy = margin + ((canvas.clientHeight - 2 * margin) - scale * (max[1] - min[1])) / 2;
    return {
      to: (p) => [ox + (p[a] - min[0]) * scale, canvas.clientHeight - oy - (p[b] - min[1]) * scale],
      from: (x, y) => [(x - ox) / scale + min[0], (canvas.clientHeight - oy - y) / scale + min[1]],
      scale, a, b,
    };
  }

  drawPart() {
    const canvas = $('partview');
    if (!this.host || !canvas.clientWidth) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = canvas.clientWidth * ratio;
    canvas.height = canvas.clientHeight * ratio;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, canvas.clientWidth, canvas.clientHeight);
    const view = this.viewTransform(canvas);
    const chosen = $('feature').value;
    // Faces first, then what is cut into them or stands on them; the chosen feature last.
    const rank = (f) => (f.name === chosen ? 2 : f.kind === 'plane' ? 0 : 1);
    const ordered = [...this.host.part.features].sort((x, y) => rank(x) - rank(y));
    for (const f of ordered) {
      const shape = outline(f);
      ctx.lineWidth = f.name === chosen ? 2 : 1;
      ctx.strokeStyle = f.name === chosen ? '#0a5bd3' : '#5b6470';
      ctx.fillStyle = f.kind === 'plane' ? 'rgba(180,190,205,0.25)' : f.internal ? 'rgba(255,255,255,0.85)' : 'rgba(214,220,228,0.9)';
      ctx.beginPath();
      if (shape.points) {
        const points = shape.points.map(view.to);
        ctx.moveTo(...points[0]);
        for (const p of points.slice(1)) ctx.lineTo(...p);
        if (shape.closed) ctx.closePath();
      } else {
        const [cx, cy] = view.to(shape.centre);
        ctx.ellipse(cx, cy, shape.radius * view.scale, (shape.minor ?? shape.radius) * view.scale, shape.angle || 0, 0, 2 * Math.PI);
      }
      if (shape.closed || !shape.points) ctx.fill();
      ctx.stroke();
    }
    ctx.fillStyle = '#d22';
    for (const p of this.host.points) {
      const [x, y] = view.to(p);
      ctx.beginPath();
      ctx.arc(x, y, 3, 0, 2 * Math.PI);
      ctx.fill();
    }
    const [px, py] = view.to(this.host.machine.probe);
    ctx.strokeStyle = '#0a8a3a';
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    ctx.arc(px, py, Math.max(3, (this.host.machine.tipDiameter / 2) * view.scale), 0, 2 * Math.PI);
    ctx.moveTo(px - 7, py); ctx.lineTo(px + 7, py); ctx.moveTo(px, py - 7); ctx.lineTo(px, py + 7);
    ctx.stroke();
  }

  // A click on the part view touches the round feature under it at that angle, or a face there.
  partClick(e) {
    if (!this.host) return;
    const canvas = $('partview');
    const rect = canvas.getBoundingClientRect();
    const view = this.viewTransform(canvas);
    const [x, y] = view.from(e.clientX - rect.left, e.clientY - rect.top);
    let best = null;
    for (const f of this.host.part.features) {
      if (!ROUND.includes(f.kind)) continue;
      const { centre: c, radius: r } = outline(f);
      const distance = Math.abs(Math.hypot(x - c[view.a], y - c[view.b]) - r);
      if (distance < r + 2 && (!best || distance < best.distance)) best = { f, distance, angle: Math.atan2(y - c[view.b], x - c[view.a]) };
    }
    if (best) {
      const angle = ((best.angle * 180 / Math.PI) + 360) % 360;
      $('feature').value = best.f.name;
      this.machine(`touch ${best.f.name} ${angle.toFixed(1)}`);
      return;
    }
    const face = this.host.part.features.find((f) => f.kind === 'plane' && f.d.normal && Math.abs(f.d.normal[3 - view.a - view.b]) > 0.9);
    if (face) {
      const d = face.d;
      $('feature').value = face.name;
      this.machine(`touch ${face.name} ${(x - d.centre[view.a]).toFixed(1)} ${(y - d.centre[view.b]).toFixed(1)}`);
    }
  }
}
