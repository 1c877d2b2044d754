// Writes template files as the hand-written ones are laid out: one object per line where it
// fits in 160 columns, nested otherwise.

function flat(value) {
  if (Array.isArray(value)) return `[${value.map(flat).join(', ')}]`;
  if (typeof value === 'object' && value !== null) {
    return `{${Object.entries(value)
      .map(([k, v]) => `${JSON.stringify(k)}: ${flat(v)}`)
      .join(', ')}}`;
  }
  return JSON.stringify(value);
}

export function formatTemplate(value, indent = '') {
  const line = flat(value);
  if (line.length + indent.length <= 160 || typeof value !== 'object' || value === null)
    return line;
  const inner = indent + '  ';
  if (Array.isArray(value))
    return `[\n${value.map((v) => inner + formatTemplate(v, inner)).join(',\n')}\n${indent}]`;
  const fields = Object.entries(value).map(
    ([k, v]) => `${inner}${JSON.stringify(k)}: ${formatTemplate(v, inner)}`,
  );
  return `{\n${fields.join(',\n')}\n${indent}}`;
}
