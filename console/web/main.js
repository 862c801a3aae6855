// main.js: the console page: one WebSocket to the agent's process, the windows on the desktop and
// the host's panels around them. Counts what arrives and how long an event takes to show, for the
// browser tests and the measurements (window.quillmet).
import { Desktop } from './forms.js';
import { Panels } from './panels.js';

const stats = { bytes: 0, messages: 0, latencies: [], refused: [], helloBytes: 0, firstPaint: 0 };
window.quillmet = { stats, connected: false, touch: false };

let socket = null;
let nextId = 1;
const sent = new Map();

function send(message) {
  if (!socket || socket.readyState !== WebSocket.OPEN) return;
  message.id = nextId++;
  sent.set(message.id, performance.now());
  socket.send(JSON.stringify(message));
}

const screen = document.getElementById('screen');
const desktop = new Desktop(screen, send);
window.quillmet.desktop = desktop;
const panels = new Panels(send);
const status = document.getElementById('connection');

function showRefusal(text) {
  const box = document.getElementById('refusal');
  box.textContent = text;
  box.classList.add('shown');
  clearTimeout(showRefusal.timer);
  showRefusal.timer = setTimeout(() => box.classList.remove('shown'), 4000);
}

// Pictures sent once per message and named where they are used ("data-ref:N").
function resolvePictures(value, pictures) {
  if (Array.isArray(value) || (value && typeof value === 'object')) {
    for (const key of Object.keys(value)) {
      const item = value[key];
      if (typeof item === 'string') {
        if (item.startsWith('data-ref:')) value[key] = pictures[item.slice(9)];
      } else if (item && typeof item === 'object' && item !== pictures) {
        resolvePictures(item, pictures);
      }
    }
  }
}

function receive(text) {
  stats.bytes += text.length;
  stats.messages += 1;
  const message = JSON.parse(text);
  if (message.pictures) resolvePictures(message, message.pictures);
  if (message.t === 'hello') {
    stats.helloBytes = text.length;
    desktop.tpp = message.twipsPerPixel;
    // The agent's screen, where its windows are placed; the desktop scrolls when the page is smaller.
    screen.style.width = `${message.screen[0]}px`;
    screen.style.height = `${message.screen[1]}px`;
    desktop.colors = message.colors;
    document.body.classList.toggle('touch', !!message.touch);
    window.quillmet.touch = !!message.touch;
    desktop.load(message.ui);
    panels.load(message.host, message.status);
    stats.firstPaint = performance.now();
    window.quillmet.connected = true;
    status.textContent = 'Connected';
  } else if (message.t === 'turn') {
    if (message.ui) desktop.apply(message.ui);
    if (message.host || message.status) panels.apply(message.host, message.status);
    const now = performance.now();
    for (const id of message.done || []) {
      if (!sent.has(id)) continue;
      stats.latencies.push(now - sent.get(id));
      sent.delete(id);
    }
    for (const [id, why] of Object.entries(message.refused || {})) {
      stats.refused.push(why);
      showRefusal(why);
      desktop.beep();
      sent.delete(Number(id));
    }
  } else if (message.t === 'help') {
    panels.showHelp(message.url);
  }
}

function connect() {
  const url = new URL('ws', window.location.href);
  url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
  socket = new WebSocket(url);
  socket.onmessage = (event) => receive(event.data);
  socket.onclose = () => {
    window.quillmet.connected = false;
    status.textContent = 'Disconnected: the demo has ended or the page\'s token is wrong';
    status.classList.add('lost');
  };
}

// The part view follows the window's size.
window.addEventListener('resize', () => panels.drawPart());
connect();
// Text in picture boxes is drawn on canvases: once the agent's font is in, they are drawn again.
document.fonts.load('12px QuillmetDejaVu').then(() => desktop.redrawPictures());
