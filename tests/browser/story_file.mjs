// A story file from records [name, description, [[text, target, notice], ...]],
// each text given as code page 437 bytes in a latin1 string.
export function storyFile(records) {
  const lines = [];
  for (const [name, description, choices] of records) {
    lines.push(name, description, ` ${choices.length} `);
    for (const choice of choices) lines.push(...choice);
  }
  return Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1');
}
