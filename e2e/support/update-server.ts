import { execFile } from 'node:child_process';
import { createServer as createHttpsServer } from 'node:https';
import { createServer as createHttpServer } from 'node:http';
import type { IncomingMessage, Server, ServerResponse } from 'node:http';
import { once } from 'node:events';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** Where the program looks for its release manifest, under the server's origin. */
export const MANIFEST_PATH = '/app-releases/latest.json';

/**
 * A certificate authority made for one test run, and a certificate it signed for 127.0.0.1 and
 * localhost. Point SSL_CERT_FILE at caFile and the program trusts the server and nothing else.
 */
export async function makeTestAuthority(dir: string): Promise<{ caFile: string; key: Buffer; cert: Buffer }> {
  const file = (name: string) => join(dir, name);
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
  await run('openssl', [
    'req', '-x509', ...ec, '-keyout', file('ca.key'), '-out', file('ca.pem'), '-days', '2',
    '-subj', '/CN=Cloverhub update test authority',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
  ]); // prettier-ignore
  await run('openssl', [
    'req',
    ...ec,
    '-keyout',
    file('server.key'),
    '-out',
    file('server.csr'),
    '-subj',
    '/CN=localhost',
  ]);
  writeFileSync(
    file('server.ext'),
    'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n',
  );
  await run('openssl', [
    'x509', '-req', '-in', file('server.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'),
    '-CAcreateserial', '-days', '2', '-extfile', file('server.ext'), '-out', file('server.pem'),
  ]); // prettier-ignore
  return { caFile: file('ca.pem'), key: readFileSync(file('server.key')), cert: readFileSync(file('server.pem')) };
}

/** How the server answers a request for one file. */
export type Answer =
  | { body: Buffer | string; type?: string }
  /** Sends the headers and the first half of the body, then drops the connection. */
  | { body: Buffer; breakHalfWay: true }
  /** Sends the client elsewhere with a 302. */
  | { redirect: string };

/**
 * The host of release manifests and archives: HTTPS with the test authority's certificate, and
 * a plain-HTTP twin on another port for what must be refused. Both answer what the test put in
 * `answers` (by path) and 404 otherwise, and note every request as "https /path" or "http /path".
 */
export class UpdateServer {
  readonly answers = new Map<string, Answer>();
  readonly requests: string[] = [];
  private waiters: Array<() => void> = [];
  private readonly secure: Server;
  private readonly plain: Server;

  private constructor(secure: Server, plain: Server) {
    this.secure = secure;
    this.plain = plain;
  }

  static async start(key: Buffer, cert: Buffer): Promise<UpdateServer> {
    const server = new UpdateServer(
      createHttpsServer({ key, cert }, (request, response) => server.answer('https', request, response)),
      createHttpServer((request, response) => server.answer('http', request, response)),
    );
    for (const listener of [server.secure, server.plain]) {
      listener.listen(0, '127.0.0.1');
      await once(listener, 'listening');
    }
    return server;
  }

  /** The HTTPS origin, such as "https://127.0.0.1:41234". */
  get url(): string {
    return `https://127.0.0.1:${port(this.secure)}`;
  }

  /** The plain-HTTP origin serving the same answers. */
  get plainUrl(): string {
    return `http://127.0.0.1:${port(this.plain)}`;
  }

  /** Resolves once a request ("https /path") has come in since the given number of requests. */
  async waitForRequest(request: string, after: number, ms = 30_000): Promise<void> {
    const deadline = Date.now() + ms;
    while (!this.requests.slice(after).includes(request)) {
      if (Date.now() > deadline) throw new Error(`no ${request}; came: ${this.requests.join(', ')}`);
      await new Promise<void>((wake) => {
        this.waiters.push(wake);
        setTimeout(wake, 200);
      });
    }
  }

  async stop(): Promise<void> {
    for (const listener of [this.secure, this.plain]) {
      listener.closeAllConnections();
      listener.close();
    }
  }

  private answer(scheme: string, request: IncomingMessage, response: ServerResponse): void {
    const path = new URL(request.url ?? '/', 'http://local').pathname;
    this.requests.push(`${scheme} ${path}`);
    for (const wake of this.waiters.splice(0)) wake();
    const answer = this.answers.get(path);
    if (!answer) {
      response.writeHead(404).end();
      return;
    }
    if ('redirect' in answer) {
      response.writeHead(302, { Location: answer.redirect }).end();
      return;
    }
    const body = typeof answer.body === 'string' ? Buffer.from(answer.body) : answer.body;
    const type = 'type' in answer && answer.type ? answer.type : 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
    if ('breakHalfWay' in answer) {
      response.write(body.subarray(0, body.length >> 1), () => response.socket?.destroy());
      return;
    }
    response.end(body);
  }
}

function port(server: Server): number {
  const address = server.address();
  if (!address || typeof address === 'string') throw new Error('the update server has no port');
  return address.port;
}
