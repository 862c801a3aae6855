// drawing.js: replays a picture box's display list on a canvas, figure for figure as the SVG
// snapshots draw it. Coordinates are twips; pen widths are device pixels.

// Pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid.
const dashes = [[], [6, 3], [1, 2], [6, 3, 1, 3], [6, 2, 1, 2, 1, 2], [], []];

function applyPen(ctx, pen) {
  ctx.strokeStyle = pen.css;
  ctx.lineWidth = Math.max(1, pen.width);
  ctx.setLineDash(dashes[pen.style] || []);
}

function visiblePen(pen) {
  return pen && pen.style !== 5;
}

function fillFor(ctx, fill) {
  // Fill styles 0 solid, 1 transparent, 2 to 7 hatched.
  if (!fill || fill.style === 1) return null;
  if (fill.style === 0) return fill.css;
  // Hatched fills: a small pattern tile in the fill colour.
  const tile = document.createElement('canvas');
  tile.width = tile.height = 8;
  const t = tile.getContext('2d');
  t.strokeStyle = fill.css;
  t.beginPath();
  const lines = [null, null, [[0, 4, 8, 4]], [[4, 0, 4, 8]], [[0, 8, 8, 0]], [[0, 0, 8, 8]],
    [[0, 4, 8, 4], [4, 0, 4, 8]], [[0, 8, 8, 0], [0, 0, 8, 8]]][fill.style] || [];
  for (const [a, b, c, d] of lines) { t.moveTo(a, b); t.lineTo(c, d); }
  t.stroke();
  return ctx.createPattern(tile, 'repeat');
}

// Pictures decoded once per source. Figures are drawn in order, so a picture still loading makes
// the whole list be drawn again once it is there, rather than land on top of what followed it.
const pictures = new Map();

function pictureOf(source, canvas, redraw) {
  if (!source || !source.startsWith('data:')) return null;
  let entry = pictures.get(source);
  if (!entry) {
    entry = { image: new Image(), waiting: new Map() };
    pictures.set(source, entry);
    entry.image.onload = () => {
      const waiting = entry.waiting;
      entry.waiting = new Map();
      for (const again of waiting.values()) again();
    };
    entry.image.src = source;
  }
  if (entry.image.complete && entry.image.naturalWidth > 0) return entry.image;
  entry.waiting.set(canvas, redraw);
  return null;
}

export function drawList(canvas, list, twipsPerPixel, fontFamily) {
  canvas.quillmetList = list;
  const ratio = window.devicePixelRatio || 1;
  const width = canvas.clientWidth, height = canvas.clientHeight;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  const ctx = canvas.getContext('2d');
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect(0, 0, width, height);
  const px = (v) => v / twipsPerPixel;
  for (const op of list || []) {
    ctx.save();
    switch (op.op) {
      case 'line':
        if (!visiblePen(op.pen)) break;
        applyPen(ctx, op.pen);
        ctx.beginPath();
        ctx.moveTo(px(op.x1) + 0.5, px(op.y1) + 0.5);
        ctx.lineTo(px(op.x2) + 0.5, px(op.y2) + 0.5);
        ctx.stroke();
        break;
      case 'box': {
        const x = px(Math.min(op.x1, op.x2)), y = px(Math.min(op.y1, op.y2));
        const w = px(Math.abs(op.x2 - op.x1)), h = px(Math.abs(op.y2 - op.y1));
        const fill = fillFor(ctx, op.fill);
        if (fill) { ctx.fillStyle = fill; ctx.fillRect(x, y, w, h); }
        if (visiblePen(op.pen)) { applyPen(ctx, op.pen); ctx.strokeRect(x + 0.5, y + 0.5, w, h); }
        break;
      }
      case 'ellipse': {
        ctx.beginPath();
        const cx = px(op.cx), cy = px(op.cy), rx = px(op.rx), ry = px(op.ry);
        if (op.full) {
          ctx.ellipse(cx, cy, rx, ry, 0, 0, 2 * Math.PI);
        } else {
          // Angles run counter-clockwise on the screen; the canvas runs clockwise.
          const param = (a) => Math.atan2(Math.sin(a) / (ry || 1), Math.cos(a) / (rx || 1));
          const start = -param(op.start), end = -param(op.end);
          if (op.startRadius) ctx.moveTo(cx, cy);
          ctx.ellipse(cx, cy, rx, ry, 0, start, end, true);
          if (op.endRadius) ctx.lineTo(cx, cy);
        }
        const fill = (op.full || (op.startRadius && op.endRadius)) ? fillFor(ctx, op.fill) : null;
        if (fill) { ctx.fillStyle = fill; ctx.fill(); }
        if (visiblePen(op.pen)) { applyPen(ctx, op.pen); ctx.stroke(); }
        break;
      }
      case 'point':
        ctx.fillStyle = op.css;
        ctx.fillRect(px(op.x), px(op.y), op.size || 1, op.size || 1);
        break;
      case 'text': {
        const f = op.font || {};
        ctx.font = `${f.italic ? 'italic ' : ''}${f.bold ? 'bold ' : ''}${(f.size || 8) * 20 / twipsPerPixel}px ${fontFamily}`;
        ctx.fillStyle = op.css;
        ctx.textBaseline = 'top';
        ctx.fillText(op.text, px(op.x), px(op.y));
        break;
      }
      case 'picture': {
        const image = pictureOf(op.source, canvas, () => drawList(canvas, canvas.quillmetList, twipsPerPixel, fontFamily));
        if (image) ctx.drawImage(image, px(op.x), px(op.y), px(op.width), px(op.height));
        break;
      }
      default:
        break;
    }
    ctx.restore();
  }
}
