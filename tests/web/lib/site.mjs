// Where the built game and the server are, and the server started on 127.0.0.1 for one test file:
// the game's own turtle-cloud serving the site at / and the API at /v1/, as a phone would reach it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// TP_WEB_BUILD (default build/web) holds site/; TP_TURTLE_CLOUD names the server, by default the
// one of the desktop build beside it.
export const webBuild = process.env.TP_WEB_BUILD ?? path.join(repo, 'build/web');
export const site = path.join(webBuild, 'site');
export const turtleCloud = process.env.TP_TURTLE_CLOUD ?? path.join(repo, 'build/default/src/server/turtle-cloud');
// The desktop game, which replays the runs the page posts before they rank.
export const turtlePet = process.env.TP_TURTLE_PET ?? path.join(repo, 'build/default/src/app/turtle-pet');
export const shots = process.env.TP_WEB_SHOTS ?? path.join(webBuild, 'web-shots');

export function siteBuilt() {
  return fs.existsSync(path.join(site, 'index.html')) && fs.existsSync(path.join(site, 'turtle-pet.wasm'));
}

// Why the game's browser tests cannot run here, or null when they can.
export function missing() {
  if (!siteBuilt()) return `no web build in ${site} (build the web preset first)`;
  if (!fs.existsSync(turtleCloud)) return `no turtle-cloud at ${turtleCloud} (build the default preset, or set TP_TURTLE_CLOUD)`;
  if (!fs.existsSync(turtlePet)) return `no turtle-pet at ${turtlePet} (build the default preset, or set TP_TURTLE_PET)`;
  return null;
}

export class Server {
  constructor(dir = site) {
    this.dir = dir;
    this.tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-web-server-'));
  }

  async start() {
    this.proc = spawn(
      turtleCloud,
      ['serve', '--db', path.join(this.tmp, 'cloud.db'), '--host', '127.0.0.1', '--port', String(this.port ?? 0), '--threads', '2', '--web', this.dir,
       '--game', turtlePet, '--verifiers', '1'],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    this.log = '';
    this.proc.stderr.on('data', (d) => (this.log += d));
    this.origin = await new Promise((resolve, reject) => {
      let out = '';
      const timer = setTimeout(() => reject(new Error(`turtle-cloud did not start:\n${out}${this.log}`)), 15000);
      this.proc.stdout.on('data', (d) => {
        out += d;
        const m = /listening on (http:\/\/[^\s]+)/.exec(out);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      this.proc.once('exit', (code) => reject(new Error(`turtle-cloud ended (${code}):\n${out}${this.log}`)));
    });
    this.port = Number(new URL(this.origin).port);
    return this;
  }

  url(query = '') {
    return `${this.origin}/index.html${query ? `?${query}` : ''}`;
  }

  // Stopped and started again on the same port: the phone's network gone and back.
  async stop() {
    if (!this.proc || this.proc.exitCode !== null) return;
    const exited = new Promise((r) => this.proc.once('exit', r));
    this.proc.kill('SIGTERM');
    await exited;
  }

  async close() {
    await this.stop();
    fs.rmSync(this.tmp, { recursive: true, force: true });
  }
}
