// forms.js: the agent's open windows drawn at their twips geometry from the mirror's property
// tables, and the person's mouse and keys sent back as the driver's actions. The page keeps no
// state of its own beyond what the agent sent: a text box shows the agent's text and caret.
import { drawList } from './drawing.js';

export const FONT = 'QuillmetDejaVu';

// The toolkit's mouse pointers as the browser names them; 0 leaves the pointer to what is below.
// A list item's picture, in pixels, as the desktop's list view draws it.
const ICON_SIZE = 16;

export const POINTERS = ['', 'default', 'crosshair', 'text', 'default', 'move', 'nesw-resize', 'ns-resize', 'nwse-resize',
  'ew-resize', 'default', 'wait', 'no-drop', 'progress', 'help', 'all-scroll'];

// A caption with its access-key marks: "&Next >" shows N underlined, "&&" an ampersand.
function captionHtml(text) {
  let html = '';
  for (let i = 0; i < (text || '').length; i++) {
    const c = text[i];
    if (c === '&' && i + 1 < text.length) {
      i++;
      html += text[i] === '&' ? '&amp;' : `<u>${escapeHtml(text[i])}</u>`;
    } else {
      html += escapeHtml(c);
    }
  }
  return html;
}

export function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

export class Desktop {
  constructor(root, send) {
    this.root = root;
    this.send = send;
    this.entries = new Map(); // path -> {node, el, look, client}
    this.order = [];
    this.modal = [];
    this.active = '';
    this.colors = {};
    this.tpp = 15;
    this.measureCtx = document.createElement('canvas').getContext('2d');
    this.popup = null;
    document.addEventListener('keydown', (e) => this.onKey(e));
    document.addEventListener('paste', (e) => this.onPaste(e));
    document.addEventListener('pointerdown', (e) => {
      if (this.popup && !this.popup.contains(e.target)) this.closePopup();
    });
  }

  px(twips) { return twips / this.tpp; }

  color(value) {
    if (value === null || value === undefined) return 'transparent';
    const v = value >>> 0;
    if (v & 0x80000000) return this.colors[String(v & 0xff)] || '#000';
    const r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
    return `rgb(${r},${g},${b})`;
  }
  sys(index) { return this.colors[String(index)]; }

  font(p) {
    const size = (p.FontSize || 8) * 20 / this.tpp;
    return `${p.FontItalic ? 'italic ' : ''}${p.FontBold ? 'bold ' : ''}${size}px ${FONT}`;
  }
  applyFont(el, p) {
    el.style.font = this.font(p);
    el.style.textDecoration = p.FontUnderline ? 'underline' : '';
  }
  textWidth(text, p) {
    this.measureCtx.font = this.font(p);
    return this.measureCtx.measureText(text).width;
  }

  // The whole tree, as the first message carries it.
  load(ui) {
    for (const entry of this.entries.values()) if (entry.node.class === 'Form') entry.el.remove();
    this.entries.clear();
    for (const form of ui.forms) this.addForm(form);
    this.setOrder(ui.order);
    this.active = ui.active;
    this.modal = ui.modal;
    this.pointer = ui.pointer;
    this.beeps = ui.beeps;
    this.refreshDesktop();
  }

  // One turn's changes.
  apply(ui) {
    for (const node of ui.replace || []) this.addForm(node);
    for (const group of ui.regroup || []) this.regroup(group);
    for (const update of ui.update || []) {
      const entry = this.entries.get(update.path);
      if (!entry) continue;
      Object.assign(entry.node.p, update.p || {});
      if (update.layout) entry.node.layout = update.layout;
      if (update.focused !== undefined) entry.node.focused = update.focused;
      if (update.drawing) entry.node.drawing = update.drawing;
      // A drawing redone in part: the figures kept, then those that follow.
      if (update.drawingAdd) entry.node.drawing = (entry.node.drawing || []).slice(0, update.drawingKeep).concat(update.drawingAdd);
      this.render(entry);
    }
    if (ui.order) this.setOrder(ui.order);
    if (ui.active !== undefined && ui.active !== this.active) {
      this.active = ui.active;
      // The window the person is to work in is scrolled into view when the page is smaller.
      const entry = this.entries.get(this.active);
      if (entry) requestAnimationFrame(() => entry.el.scrollIntoView({ block: 'nearest', inline: 'nearest' }));
    }
    if (ui.modal) this.modal = ui.modal;
    if (ui.pointer !== undefined) this.pointer = ui.pointer;
    if (ui.beeps !== undefined && ui.beeps > (this.beeps || 0)) this.beep();
    if (ui.beeps !== undefined) this.beeps = ui.beeps;
    this.refreshDesktop();
  }

  setOrder(order) {
    // Windows that are no longer loaded go.
    for (const path of this.order) {
      if (order.includes(path)) continue;
      this.removeTree(path);
    }
    this.order = order;
  }

  removeTree(path) {
    const entry = this.entries.get(path);
    if (!entry) return;
    for (const inner of entry.el.querySelectorAll('[data-path]')) this.entries.delete(inner.dataset.path);
    this.entries.delete(path);
    entry.el.remove();
  }

  // A container whose controls came or went: the ones named are kept or built, in this order.
  regroup(group) {
    const container = this.entries.get(group.path)?.client;
    if (!container) return;
    const before = [...container.children];
    const placed = new Set();
    for (const item of group.children) {
      const entry = item.keep ? this.entries.get(item.keep) : this.build(item, container);
      if (!entry) continue;
      container.appendChild(entry.el);
      placed.add(entry.el);
    }
    for (const el of before) {
      if (placed.has(el)) continue;
      // A control that moved to another container has its new element in the map already.
      for (const inner of el.querySelectorAll('[data-path]'))
        if (this.entries.get(inner.dataset.path)?.el === inner) this.entries.delete(inner.dataset.path);
      if (this.entries.get(el.dataset.path)?.el === el) this.entries.delete(el.dataset.path);
      el.remove();
    }
  }

  addForm(node) {
    this.removeTree(node.path);
    const entry = this.build(node, this.root);
    entry.el.classList.add('form');
    // A window the agent places beyond what the page shows is scrolled into view.
    if (node.p.Visible) requestAnimationFrame(() => entry.el.scrollIntoView({ block: 'nearest', inline: 'nearest' }));
    return entry;
  }

  build(node, container) {
    const el = document.createElement('div');
    el.className = 'ctl ' + node.class;
    el.dataset.path = node.path;
    const look = document.createElement('div');
    look.className = 'look';
    el.appendChild(look);
    const entry = { node, el, look, client: null };
    if (node.children) {
      entry.client = document.createElement('div');
      entry.client.className = 'client';
      el.appendChild(entry.client);
    }
    this.entries.set(node.path, entry);
    this.wire(entry);
    this.render(entry);
    container.appendChild(el);
    for (const child of node.children || []) this.build(child, entry.client);
    return entry;
  }

  refreshDesktop() {
    const top = this.modal.length ? this.modal[this.modal.length - 1] : '';
    this.order.forEach((path, z) => {
      const entry = this.entries.get(path);
      if (!entry) return;
      entry.el.style.zIndex = String(10 + z);
      // A modal window blocks every window shown before it, as on the desktop.
      const blocked = top !== '' && path !== top && this.order.indexOf(path) < this.order.indexOf(top);
      entry.el.classList.toggle('blocked', blocked);
      entry.el.classList.toggle('active', path === this.active);
      this.renderTitle(entry);
    });
    // The screen's pointer shows over the whole page.
    const screenPointer = POINTERS[this.pointer] || '';
    document.body.style.setProperty('--screen-pointer', screenPointer);
    document.body.classList.toggle('pointer', screenPointer !== '');
  }

  redrawPictures() {
    for (const entry of this.entries.values()) if (entry.node.class === 'PictureBox') this.render(entry);
  }

  beep() {
    const entry = this.entries.get(this.active);
    const target = entry ? entry.el : this.root;
    target.classList.remove('beeping');
    void target.offsetWidth;
    target.classList.add('beeping');
    // The beep itself, short and quiet; a browser that allows no sound yet keeps the flash.
    try {
      this.audio = this.audio || new AudioContext();
      const tone = this.audio.createOscillator(), volume = this.audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.05;
      tone.connect(volume).connect(this.audio.destination);
      tone.start();
      tone.stop(this.audio.currentTime + 0.12);
    } catch {
      // No audio on this page.
    }
  }

  // --- drawing each class -------------------------------------------------------------------

  place(entry) {
    const p = entry.node.p, s = entry.el.style;
    s.left = this.px(p.Left) + 'px';
    s.top = this.px(p.Top) + 'px';
    s.width = this.px(p.Width) + 'px';
    s.height = this.px(p.Height) + 'px';
    s.display = p.Visible === false ? 'none' : '';
    const disabled = entry.node.layout && entry.node.layout.enabled === false;
    entry.el.classList.toggle('disabled', disabled);
    entry.el.classList.toggle('focused', !!entry.node.focused);
    // A control's pointer shows over it and what it holds that sets none; a busy pointer (the
    // hourglass, or the arrow with it while the machine works) shows over everything it holds.
    const cursor = POINTERS[p.MousePointer] || '';
    entry.el.style.cursor = cursor;
    entry.el.style.setProperty('--busy', cursor);
    entry.el.classList.toggle('busy', p.MousePointer === 11 || p.MousePointer === 13);
  }

  render(entry) {
    const cls = entry.node.class;
    const method = this['render' + cls];
    if (cls !== 'Timer' && cls !== 'ImageList') this.place(entry);
    if (method) method.call(this, entry);
    else entry.el.style.display = 'none';
  }

  renderTitle(entry) {
    const bar = entry.look.querySelector('.titlebar');
    if (!bar) return;
    const active = entry.node.path === this.active;
    bar.style.background = active
      ? `linear-gradient(to right, ${this.sys(2)}, #1084d0)`
      : `linear-gradient(to right, ${this.sys(3)}, #b5b5b5)`;
  }

  renderForm(entry) {
    const { p, layout } = entry.node;
    const border = this.px(layout.border), title = this.px(layout.titleBar);
    entry.el.style.background = this.sys(15);
    entry.el.classList.toggle('bordered', layout.border > 0);
    let html = '';
    if (layout.titleBar > 0) {
      html += `<div class="titlebar" style="left:${border}px;top:${border}px;right:${border}px;height:${title - 1}px">` +
        `<span class="title">${escapeHtml(p.Caption)}</span>` +
        (p.ControlBox ? '<span class="closebox" title="Close" data-close="1"></span>' : '') + '</div>';
    }
    entry.look.innerHTML = html;
    this.renderTitle(entry);
    const c = entry.client.style;
    c.left = border + 'px';
    c.top = border + title + 'px';
    c.width = this.px(p.ScaleWidth) + 'px';
    c.height = this.px(p.ScaleHeight) + 'px';
    c.background = this.color(p.BackColor);
    this.applyFont(entry.client, p);
  }

  renderLabel(entry) {
    const p = entry.node.p, el = entry.el;
    el.style.background = p.BackStyle === 1 ? this.color(p.BackColor) : 'transparent';
    el.style.border = p.BorderStyle === 1 ? '1px solid #000' : '';
    el.style.boxSizing = 'border-box';
    this.applyFont(el, p);
    el.style.color = entry.node.layout.enabled ? this.color(p.ForeColor) : this.sys(17);
    el.style.textAlign = ['left', 'right', 'center'][p.Alignment || 0];
    entry.look.innerHTML = captionHtml(p.Caption).replace(/\r?\n/g, '<br>');
  }

  renderCommandButton(entry) {
    const p = entry.node.p;
    this.applyFont(entry.el, p);
    entry.el.style.background = this.color(p.BackColor);
    const form = this.entries.get(entry.node.path.split('.')[0]);
    const focusOnButton = form && this.focusedEntry(form.node.path)?.node.class === 'CommandButton';
    entry.el.classList.toggle('default', !!entry.node.focused || (p.Default && !focusOnButton));
    entry.el.style.color = entry.node.layout.enabled ? this.sys(18) : this.sys(17);
    entry.look.innerHTML = `<span class="caption">${captionHtml(p.Caption).replace(/\r?\n/g, '<br>')}</span>`;
  }

  glyphCaption(entry, glyph) {
    const p = entry.node.p;
    this.applyFont(entry.el, p);
    entry.el.style.background = this.color(p.BackColor);
    entry.el.style.color = entry.node.layout.enabled ? this.color(p.ForeColor) : this.sys(17);
    entry.el.classList.toggle('right', p.Alignment === 1);
    entry.look.innerHTML = `${glyph}<span class="caption">${captionHtml(p.Caption)}</span>`;
  }

  renderOptionButton(entry) {
    this.glyphCaption(entry, `<span class="radio${entry.node.p.Value ? ' on' : ''}"></span>`);
  }

  renderCheckBox(entry) {
    const v = entry.node.p.Value;
    this.glyphCaption(entry, `<span class="check${v === 1 ? ' on' : v === 2 ? ' grey' : ''}"></span>`);
  }

  renderTextBox(entry) {
    const { p, layout } = entry.node;
    const el = entry.el;
    this.applyFont(el, p);
    el.classList.toggle('sunken', p.BorderStyle === 1);
    el.classList.toggle('multi', !!p.MultiLine);
    el.style.background = this.color(p.BackColor);
    el.style.color = layout.enabled ? this.color(p.ForeColor) : this.sys(17);
    const text = layout.displayText ?? p.Text ?? '';
    const chars = Array.from(text);
    const start = Math.min(p.SelStart || 0, chars.length), end = Math.min(start + (p.SelLength || 0), chars.length);
    const showCaret = entry.node.focused && entry.node.path.split('.')[0] === this.active;
    let html = escapeHtml(chars.slice(0, start).join(''));
    if (showCaret && end > start) html += `<span class="sel">${escapeHtml(chars.slice(start, end).join(''))}</span>`;
    else if (showCaret) html += '<span class="caret"></span>' + escapeHtml(chars.slice(start, end).join(''));
    else html += escapeHtml(chars.slice(start, end).join(''));
    html += escapeHtml(chars.slice(end).join(''));
    entry.look.innerHTML = `<span class="text" style="text-align:${['left', 'right', 'center'][p.Alignment || 0]}">${html}</span>`;
  }

  renderComboBox(entry) {
    const { p, layout } = entry.node;
    this.applyFont(entry.el, p);
    entry.el.style.background = layout.enabled ? this.color(p.BackColor) : this.sys(15);
    entry.el.style.color = layout.enabled ? this.color(p.ForeColor) : this.sys(17);
    // A drop-down list shows its choice highlighted when focused; an editable one its caret.
    const highlighted = entry.node.focused && p.Style === 2;
    const caret = entry.node.focused && p.Style !== 2 && entry.node.path.split('.')[0] === this.active ? '<span class="caret"></span>' : '';
    entry.look.innerHTML = `<span class="text${highlighted ? ' sel' : ''}">${escapeHtml(p.Text || '')}${caret}</span><span class="drop"></span>`;
  }

  renderFrame(entry) {
    const p = entry.node.p;
    this.applyFont(entry.el, p);
    entry.el.style.background = this.color(p.BackColor);
    entry.el.style.color = entry.node.layout.enabled ? this.color(p.ForeColor) : this.sys(17);
    const caption = p.Caption ? `<span class="legend">${captionHtml(p.Caption)}</span>` : '';
    entry.look.innerHTML = p.BorderStyle === 1 ? `<div class="etched"></div>${caption}` : '';
    entry.client.style.inset = '0';
  }

  renderPictureBox(entry) {
    const { p, layout } = entry.node;
    const border = this.px(layout.border);
    entry.el.style.background = this.color(p.BackColor);
    entry.el.classList.toggle('sunken', layout.border > 0);
    let canvas = entry.look.querySelector('canvas');
    if (!canvas) {
      entry.look.innerHTML = '';
      canvas = document.createElement('canvas');
      entry.look.appendChild(canvas);
    }
    const w = this.px(p.ScaleWidth ?? p.Width), h = this.px(p.ScaleHeight ?? p.Height);
    for (const target of [canvas.style, entry.client.style]) {
      target.left = border + 'px';
      target.top = border + 'px';
      target.width = w + 'px';
      target.height = h + 'px';
    }
    const picture = p.Picture;
    canvas.style.backgroundImage = picture && picture[0] && picture[0].startsWith('data:') ? `url("${picture[0]}")` : '';
    drawList(canvas, entry.node.drawing, this.tpp, FONT);
  }

  renderImage(entry) {
    const p = entry.node.p;
    const [source, width, height] = p.Picture || [];
    entry.el.style.border = p.BorderStyle === 1 ? '1px solid #000' : '';
    entry.look.innerHTML = source && source.startsWith('data:')
      ? `<img alt="" src="${escapeHtml(source)}" style="width:${this.px(p.Stretch ? p.Width : width)}px;height:${this.px(p.Stretch ? p.Height : height)}px">`
      : '';
  }

  renderLine(entry) {
    const p = entry.node.p;
    entry.el.style.left = entry.el.style.top = '0';
    entry.el.style.width = entry.el.style.height = '0';
    entry.el.style.overflow = 'visible';
    entry.el.style.display = p.Visible === false || p.BorderStyle === 0 ? 'none' : '';
    const x1 = this.px(p.X1 ?? 0), y1 = this.px(p.Y1 ?? 0), x2 = this.px(p.X2 ?? 0), y2 = this.px(p.Y2 ?? 0);
    const dash = [null, '', '4 2', '1 2', '4 2 1 2', '4 2 1 2 1 2', ''][p.BorderStyle] || '';
    entry.look.innerHTML = `<svg class="lineart" width="1" height="1" style="overflow:visible"><line x1="${x1 + 0.5}" y1="${y1 + 0.5}" x2="${x2 + 0.5}" y2="${y2 + 0.5}" stroke="${this.color(p.BorderColor)}" stroke-width="${p.BorderWidth || 1}" stroke-dasharray="${dash}"/></svg>`;
  }

  renderSlider(entry) {
    const p = entry.node.p;
    entry.el.style.background = this.color(p.BackColor);
    const span = Math.max(1, (p.Max ?? 10) - (p.Min ?? 0));
    const at = (v) => 13 + ((v - (p.Min ?? 0)) / span) * (this.px(p.Width) - 26);
    let ticks = '';
    if (p.TickStyle !== 3)
      for (let t = p.Min ?? 0; t <= (p.Max ?? 10); t += Math.max(1, p.TickFrequency || 1))
        ticks += `<span class="tick" style="left:${at(t)}px"></span>`;
    entry.look.innerHTML = `<span class="track"></span>${ticks}<span class="thumb" style="left:${at(p.Value ?? 0) - 5}px"></span>`;
  }

  // The scroll bar's geometry in pixels: its arrows, the track between them and the thumb in it.
  scrollGeometry(entry) {
    const p = entry.node.p;
    const height = this.px(p.Height), arrow = Math.min(16, height / 2);
    const low = Math.min(p.Min ?? 0, p.Max ?? 0), high = Math.max(p.Min ?? 0, p.Max ?? 0);
    const track = Math.max(0, height - 2 * arrow);
    // As on the desktop: a thumb as long as a page is of the whole, never shorter than 8 pixels;
    // none when there is nowhere to scroll.
    const page = Math.max(1, p.LargeChange || 1);
    const thumb = high > low ? Math.min(track, Math.max(8, (track * page) / (high - low + page))) : 0;
    const fraction = high > low ? ((p.Value ?? low) - low) / (high - low) : 0;
    const top = arrow + fraction * (track - thumb);
    return { arrow, track, thumb, top, low, high, valueAt: (y) => Math.round(low + Math.min(1, Math.max(0, (y - arrow - thumb / 2) / Math.max(1, track - thumb))) * (high - low)) };
  }

  renderVScrollBar(entry) {
    // The agent has answered: its value holds from now on.
    delete entry.asked;
    const g = this.scrollGeometry(entry);
    entry.el.classList.toggle('idle', g.thumb === 0);
    entry.look.innerHTML = `<span class="arrow up" data-step="-1" style="height:${g.arrow}px"></span>` +
      (g.thumb ? `<span class="thumb" style="top:${g.top}px;height:${g.thumb}px"></span>` : '') +
      `<span class="arrow down" data-step="1" style="height:${g.arrow}px"></span>`;
  }

  renderListView(entry) {
    const { p, layout } = entry.node;
    this.applyFont(entry.el, p);
    entry.el.style.background = this.color(p.BackColor);
    entry.el.classList.toggle('grid', !!p.GridLines);
    const columns = p.ColumnHeaders || [];
    const focused = entry.node.focused;
    let html = '';
    const header = this.px(layout.headerHeight || 0), row = this.px(layout.rowHeight || 255);
    if (layout.headerHeight > 0) {
      html += '<div class="header">';
      columns.forEach((c, i) => {
        html += `<span class="column" data-column="${i + 1}" style="width:${this.px(c[2])}px">${escapeHtml(c[1])}</span>`;
      });
      html += '</div>';
    }
    // Each item's picture from the list's image list: the large one in the icon view, else the
    // small one (or the large one's key when it names no small one). With an image list there is
    // room for a picture on every row, shown or not, so that the texts line up.
    const formPath = entry.node.path.split('.')[0];
    const large = p.View === 0;
    const images = large ? p.Icons : p.SmallIcons;
    const withIcons = !!images && this.entries.has(`${formPath}.${images}`);
    const iconRoom = withIcons ? ICON_SIZE + 4 : 0;
    html += `<div class="rows" style="top:${header}px">`;
    const items = p.ListItems || [];
    for (let i = Math.max(0, (layout.topIndex || 1) - 1); i < items.length; i++) {
      const item = items[i];
      const selected = i + 1 === p.SelectedIndex && (focused || !p.HideSelection);
      const cls = `row${selected ? ' selected' : ''}${item[5] ? ' ghosted' : ''}${item[6] ? ' bold' : ''}${p.FullRowSelect ? ' full' : ''}`;
      html += `<div class="${cls}" data-key="${escapeHtml(item[0])}" style="height:${row}px;line-height:${row}px">`;
      if (withIcons) {
        const key = large ? item[3] : item[4] || item[3];
        const source = this.imageOf(formPath, images, key);
        html += `<span class="icon" data-icon="${escapeHtml(key || '')}" style="width:${iconRoom}px">` +
          (source ? `<img alt="" src="${escapeHtml(source)}" width="${ICON_SIZE}" height="${ICON_SIZE}">` : '') + '</span>';
      }
      const cells = [item[1], ...item.slice(7)];
      if (columns.length === 0) html += `<span class="cell first">${escapeHtml(cells[0])}</span>`;
      columns.forEach((c, ci) => {
        const width = Math.max(0, this.px(c[2]) - (ci === 0 ? iconRoom : 0));
        html += `<span class="cell${ci === 0 ? ' first' : ''}" style="width:${width}px;text-align:${['left', 'right', 'center'][c[3] || 0]}">${escapeHtml(cells[ci] ?? '')}</span>`;
      });
      html += '</div>';
    }
    html += '</div>';
    entry.look.innerHTML = html;
  }

  imageOf(formPath, listName, key) {
    const list = this.entries.get(`${formPath}.${listName}`);
    if (!list || !key) return null;
    const image = (list.node.p.ListImages || []).find((i) => i[0] === key);
    return image && image[1] && image[1].startsWith('data:') ? image[1] : null;
  }

  renderToolbar(entry) {
    const p = entry.node.p;
    const formPath = entry.node.path.split('.')[0];
    let html = '';
    for (const b of p.Buttons || []) {
      const [key, caption, image, tip, enabled, visible, style, value] = b;
      if (!visible) continue;
      if (style === 3) { html += '<span class="separator"></span>'; continue; }
      const source = this.imageOf(formPath, p.ImageList, image);
      const inner = source ? `<img alt="" src="${escapeHtml(source)}">` : `<span>${escapeHtml(caption || key)}</span>`;
      html += `<span class="tbutton${value ? ' down' : ''}${enabled ? '' : ' off'}" data-key="${escapeHtml(key)}" title="${escapeHtml(tip)}" style="width:${this.px(p.ButtonWidth)}px;height:${this.px(p.ButtonHeight)}px">${inner}</span>`;
    }
    entry.look.innerHTML = html;
  }

  renderTabStrip(entry) {
    const { p, layout } = entry.node;
    this.applyFont(entry.el, p);
    let html = `<div class="tabs" style="height:${this.px(layout.tabRowHeight)}px">`;
    (p.Tabs || []).forEach((t, i) => {
      html += `<span class="tab${i + 1 === p.SelectedIndex ? ' chosen' : ''}" data-key="${escapeHtml(t[0])}">${captionHtml(t[1])}</span>`;
    });
    html += `</div><div class="page" style="top:${this.px(layout.tabRowHeight) - 2}px"></div>`;
    entry.look.innerHTML = html;
  }

  // --- the person's actions ----------------------------------------------------------------------

  ui(action, path, arg, extra = {}) {
    this.send({ t: 'ui', action, path, ...(arg === undefined ? {} : { arg }), ...extra });
  }

  focusedEntry(formPath) {
    for (const [path, entry] of this.entries)
      if (entry.node.focused && (path === formPath || path.startsWith(formPath + '.'))) return entry;
    return null;
  }

  wire(entry) {
    const path = entry.node.path;
    const el = entry.el;
    const own = (e) => e.target.closest('.ctl') === el;
    switch (entry.node.class) {
      case 'Form':
        el.addEventListener('click', (e) => {
          if (e.target.dataset.close) this.ui('close', path);
        });
        break;
      case 'CommandButton':
      case 'OptionButton':
      case 'CheckBox':
      case 'Label':
        el.addEventListener('click', (e) => { if (own(e)) this.ui('click', path); });
        el.addEventListener('dblclick', (e) => { if (own(e) && entry.node.class === 'Label') this.ui('dblclick', path); });
        break;
      case 'TextBox':
        el.addEventListener('pointerdown', (e) => {
          if (!own(e)) return;
          e.preventDefault();
          // The caret first, then the press: a press may open the touch keypad, which is modal.
          this.ui('caret', path, undefined, { start: this.caretAt(entry, e), length: 0 });
          this.ui('mousedown', path, undefined, this.mouseAt(entry, e));
        });
        el.addEventListener('pointerup', (e) => { if (own(e)) this.ui('mouseup', path, undefined, this.mouseAt(entry, e)); });
        // A double click selects the word under the pointer, as the desktop's edit box does: a
        // number in a cell is one word, so that what is typed next replaces it.
        el.addEventListener('dblclick', (e) => {
          if (!own(e)) return;
          const text = Array.from(entry.node.layout.displayText ?? entry.node.p.Text ?? '');
          let start = Math.min(this.caretAt(entry, e), text.length), end = start;
          while (start > 0 && !/\s/.test(text[start - 1])) start--;
          while (end < text.length && !/\s/.test(text[end])) end++;
          this.ui('caret', path, undefined, { start, length: end - start });
        });
        break;
      case 'ComboBox':
        el.addEventListener('pointerdown', (e) => {
          if (!own(e) || this.popup) return;
          e.preventDefault();
          e.stopPropagation();
          this.ui('focus', path);
          this.openList(entry);
        });
        break;
      case 'PictureBox':
        el.addEventListener('pointerdown', (e) => { if (own(e)) this.ui('mousedown', path, undefined, this.mouseAt(entry, e)); });
        el.addEventListener('pointerup', (e) => { if (own(e)) this.ui('mouseup', path, undefined, this.mouseAt(entry, e)); });
        break;
      case 'ListView':
        el.addEventListener('click', (e) => {
          const row = e.target.closest('.row'), column = e.target.closest('.column');
          if (column) this.ui('column', path, Number(column.dataset.column));
          else if (row) this.ui('listitem', path, row.dataset.key);
          else this.ui('focus', path);
        });
        el.addEventListener('dblclick', (e) => {
          const row = e.target.closest('.row');
          if (row) this.ui('dbllistitem', path, row.dataset.key);
        });
        break;
      case 'Toolbar':
        el.addEventListener('click', (e) => {
          const button = e.target.closest('.tbutton');
          if (button && !button.classList.contains('off')) this.ui('toolbar', path, button.dataset.key);
        });
        break;
      case 'TabStrip':
        el.addEventListener('click', (e) => {
          const tab = e.target.closest('.tab');
          if (tab) this.ui('tab', path, tab.dataset.key);
        });
        break;
      case 'Slider': {
        // The thumb follows the pointer while it is held; the value goes to the agent on release,
        // as one drag to it.
        const valueAt = (e) => {
          const p = entry.node.p;
          const rect = el.getBoundingClientRect();
          const fraction = Math.min(1, Math.max(0, (e.clientX - rect.left - 13) / (rect.width - 26)));
          return Math.round((p.Min ?? 0) + fraction * ((p.Max ?? 10) - (p.Min ?? 0)));
        };
        const showAt = (value) => {
          const p = entry.node.p, thumb = entry.look.querySelector('.thumb');
          const span = Math.max(1, (p.Max ?? 10) - (p.Min ?? 0));
          if (thumb) thumb.style.left = `${13 + ((value - (p.Min ?? 0)) / span) * (this.px(p.Width) - 26) - 5}px`;
        };
        el.addEventListener('pointerdown', (e) => {
          if (!own(e)) return;
          el.setPointerCapture(e.pointerId);
          showAt(valueAt(e));
        });
        el.addEventListener('pointermove', (e) => { if (el.hasPointerCapture(e.pointerId)) showAt(valueAt(e)); });
        el.addEventListener('pointerup', (e) => {
          if (!el.hasPointerCapture(e.pointerId)) return;
          el.releasePointerCapture(e.pointerId);
          this.ui('drag', path, valueAt(e));
        });
        break;
      }
      case 'VScrollBar': {
        // An arrow moves by a small change, the track above or below the thumb by a page; the thumb
        // follows the pointer while it is held and its value goes to the agent on release.
        // Clicks quicker than the agent's answer count from the value last asked for.
        const current = () => entry.asked ?? entry.node.p.Value ?? this.scrollGeometry(entry).low;
        const moveTo = (value) => {
          const g = this.scrollGeometry(entry);
          value = Math.min(g.high, Math.max(g.low, value));
          if (value === current()) return;
          entry.asked = value;
          this.ui('drag', path, value);
        };
        el.addEventListener('pointerdown', (e) => {
          if (!own(e)) return;
          e.preventDefault();
          const p = entry.node.p, g = this.scrollGeometry(entry);
          const y = e.clientY - el.getBoundingClientRect().top;
          const step = Number(e.target.dataset.step || 0);
          if (step) return moveTo(current() + step * (p.SmallChange || 1));
          if (e.target.classList.contains('thumb')) {
            el.setPointerCapture(e.pointerId);
            entry.grab = y - g.top - g.thumb / 2;
            return;
          }
          if (g.thumb) moveTo(current() + (y < g.top ? -1 : 1) * (p.LargeChange || 1));
        });
        el.addEventListener('pointermove', (e) => {
          if (!el.hasPointerCapture(e.pointerId)) return;
          const g = this.scrollGeometry(entry), thumb = entry.look.querySelector('.thumb');
          const y = e.clientY - el.getBoundingClientRect().top - entry.grab;
          if (thumb) thumb.style.top = `${Math.min(g.arrow + g.track - g.thumb, Math.max(g.arrow, y - g.thumb / 2))}px`;
        });
        el.addEventListener('pointerup', (e) => {
          if (!el.hasPointerCapture(e.pointerId)) return;
          el.releasePointerCapture(e.pointerId);
          moveTo(this.scrollGeometry(entry).valueAt(e.clientY - el.getBoundingClientRect().top - entry.grab));
          this.render(entry);
        });
        break;
      }
      default:
        break;
    }
  }

  // A mouse event as the toolkit passes it: twips in the control's client area, button and shift.
  mouseAt(entry, e) {
    const rect = entry.el.getBoundingClientRect();
    const border = this.px((entry.node.layout && entry.node.layout.border) || 0);
    return { x: (e.clientX - rect.left - border) * this.tpp, y: (e.clientY - rect.top - border) * this.tpp,
      button: e.button === 2 ? 2 : e.button === 1 ? 4 : 1, shift: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) };
  }

  // The character position nearest to a click in a text box.
  caretAt(entry, e) {
    const p = entry.node.p;
    const text = Array.from(entry.node.layout.displayText ?? p.Text ?? '');
    const span = entry.look.querySelector('.text');
    const rect = (span || entry.el).getBoundingClientRect();
    const x = e.clientX - rect.left;
    let best = 0;
    for (let i = 0; i <= text.length; i++) {
      if (this.textWidth(text.slice(0, i).join(''), p) <= x) best = i;
      else {
        const before = this.textWidth(text.slice(0, i - 1).join(''), p), after = this.textWidth(text.slice(0, i).join(''), p);
        if (x - before > after - x) best = i;
        break;
      }
    }
    return best;
  }

  openList(entry) {
    const p = entry.node.p;
    if (!(p.List || []).length) return;
    const rect = entry.el.getBoundingClientRect();
    const list = document.createElement('div');
    list.className = 'droplist';
    this.applyFont(list, p);
    list.style.left = rect.left + window.scrollX + 'px';
    list.style.top = rect.bottom + window.scrollY + 'px';
    list.style.minWidth = rect.width + 'px';
    (p.List || []).forEach((text, index) => {
      const item = document.createElement('div');
      item.className = 'item' + (index === p.ListIndex ? ' selected' : '');
      item.textContent = text;
      item.dataset.index = String(index);
      item.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        e.stopPropagation();
        this.ui('choose', entry.node.path, index);
        this.closePopup();
      });
      list.appendChild(item);
    });
    document.body.appendChild(list);
    this.popup = list;
  }

  closePopup() {
    if (this.popup) this.popup.remove();
    this.popup = null;
  }

  onPaste(e) {
    if (e.target.closest && e.target.closest('.panel input, .panel select')) return;
    const focused = this.focusedEntry(this.active);
    if (!focused) return;
    e.preventDefault();
    this.ui('type', focused.node.path, e.clipboardData.getData('text'));
  }

  onKey(e) {
    if (e.target.closest && e.target.closest('input, select, textarea')) return;
    if (!this.active || e.ctrlKey || e.metaKey) return;
    const form = this.active;
    const focused = this.focusedEntry(form);
    const named = { Tab: e.shiftKey ? 'ShiftTab' : 'Tab', Enter: 'Enter', Escape: 'Escape', Delete: 'Delete',
      ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
      PageUp: 'PageUp', PageDown: 'PageDown', F1: 'F1' }[e.key];
    if (this.popup && (e.key === 'Escape' || e.key === 'Enter')) { this.closePopup(); e.preventDefault(); return; }
    if (named) {
      e.preventDefault();
      this.ui('key', focused && !['Tab', 'ShiftTab', 'Enter', 'Escape', 'F1'].includes(named) ? focused.node.path : form, named);
      return;
    }
    if (!focused) return;
    const cls = focused.node.class;
    if (e.key === ' ' && ['CommandButton', 'OptionButton', 'CheckBox'].includes(cls)) {
      e.preventDefault();
      this.ui('click', focused.node.path);
    } else if (e.key === 'Backspace') {
      e.preventDefault();
      this.ui('type', focused.node.path, '\b');
    } else if (e.key.length === 1 && !e.altKey) {
      e.preventDefault();
      this.ui('type', focused.node.path, e.key);
    }
  }
}
