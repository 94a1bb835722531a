import { settings } from '../settings/settings';

/** The host name under which the desktop host serves the client. */
export const DESKTOP_ASSET_HOST = 'localhost';

/** True for the product's own hosts; any other host is a community's custom domain. */
export function isKnownHost(host: string, productDomain: string = settings.productDomain): boolean {
  const name = host.toLowerCase();
  return (
    name === 'localhost' ||
    name === DESKTOP_ASSET_HOST ||
    name === productDomain ||
    ['www', 'app', 'api'].some((sub) => name === `${sub}.${productDomain}`) ||
    name.endsWith(`.${productDomain}`)
  );
}
