// The page the browser figures are measured beside: a full-screen WebGL 2 canvas that draws one
// triangle, the least a game's page does. `spinning` draws it turning every frame (a steady
// frame rate to compare with); otherwise it draws one frame and marks it on the page's timeline
// ("first frame", as the game marks its own).
export function trivialPage({ antialias, spinning }) {
  const draw = spinning
    ? `const where = gl.getUniformLocation(program, 't');
const frame = (time) => {
  gl.clearColor(0.43, 0.78, 1, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.uniform1f(where, time / 1000);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);`
    : `requestAnimationFrame(() => {
  gl.clearColor(0.43, 0.78, 1, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  performance.mark('first frame');
});`;
  const vertex = spinning
    ? 'in vec2 p; uniform float t; void main() { gl_Position = vec4(p.x * cos(t) - p.y * sin(t), p.x * sin(t) + p.y * cos(t), 0, 1); }'
    : 'in vec2 p; void main() { gl_Position = vec4(p, 0, 1); }';
  return `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100%;height:100%;display:block}</style>
</head><body><canvas></canvas><script>
const canvas = document.querySelector('canvas');
canvas.width = canvas.clientWidth * devicePixelRatio;
canvas.height = canvas.clientHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2', { antialias: ${antialias}, alpha: false });
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\n${vertex}'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; out vec4 c; void main() { c = vec4(1, 0.6, 0.1, 1); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.8, -0.6, 0.8, -0.6, 0, 0.9]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
${draw}
</script></body></html>`;
}
