// Copies the scene folder for the web build's packed data with every JSON file written without
// its indentation and spaces: the download carries the values, not the layout (about half the
// bytes before compression, two fifths after). Other files are copied as they are. The copy is
// made afresh, so a scene deleted from the source does not linger in it.
//   node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [source, dest] = process.argv.slice(2);
if (!source || !dest) {
  console.error('usage: node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR');
  process.exit(2);
}

function pack(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    const source = path.join(from, entry.name);
    const target = path.join(to, entry.name);
    if (entry.isDirectory()) {
      pack(source, target);
    } else if (entry.name.endsWith('.json')) {
      let value;
      try {
        value = JSON.parse(readFileSync(source, 'utf8'));
      } catch (error) {
        throw new Error(`${source}: ${error.message}`);
      }
      writeFileSync(target, JSON.stringify(value));
    } else {
      cpSync(source, target);
    }
  }
}

try {
  rmSync(dest, { recursive: true, force: true });
  pack(source, dest);
} catch (error) {
  console.error(`pack-scenes: ${error.message}`);
  process.exit(1);
}
