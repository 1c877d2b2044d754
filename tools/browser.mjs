// Debian's Chromium as the tools and the browser tests drive it: found on PATH (or CHROMIUM),
// headless, WebGL 2 through SwiftShader, and no background traffic on a machine without a network.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('Chromium was not found on PATH (set CHROMIUM to its path)');
}

// extraArgs: more command-line switches, such as a remote debugging port; droppedDefaults: those
// of the driver's own switches to leave out.
export function launchChromium(extraArgs = [], droppedDefaults = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    ignoreDefaultArgs: droppedDefaults,
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      ...extraArgs,
    ],
  });
}

// A phone's slow network, 1.6 Mbit/s down and 150 ms each way, on a page's CDP session.
export async function emulatePhoneNetwork(cdp) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 150,
    downloadThroughput: 1.6e6 / 8,
    uploadThroughput: 0.75e6 / 8,
  });
}
