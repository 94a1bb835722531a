import { fileURLToPath } from 'node:url';
import { dirname, resolve } from 'node:path';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

/** Build outputs the end-to-end tests run. */
export const paths = {
  host: process.env['CLOVERHUB_HOST'] ?? resolve(root, 'build/host/cloverhub-desktop'),
  service: process.env['CLOVERHUB_SERVICE'] ?? resolve(root, 'build/service/cloverhub-service'),
};
