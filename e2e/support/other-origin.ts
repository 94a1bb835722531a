import { createServer } from 'node:http';
import type { IncomingMessage, Server, ServerResponse } from 'node:http';
import { once } from 'node:events';

/** A loopback web server whose pages come from another origin than the client's own. */
export interface OtherOrigin {
  server: Server;
  /** "http://127.0.0.1:PORT", for building addresses on it. */
  origin: string;
}

/** Serves HTML pages from a free loopback port, so a test can embed or open a foreign page. */
export async function serveOtherOrigin(
  page: (request: IncomingMessage, response: ServerResponse) => void,
): Promise<OtherOrigin> {
  const server = createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html');
    page(request, response);
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const address = server.address();
  return { server, origin: `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}` };
}
