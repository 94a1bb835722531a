import { settings } from '../../../foundation/settings/settings';

/** The public site's host name, as the administration header shows it. */
export const PUBLIC_SITE_HOST = new URL(settings.publicSiteOrigin).host;

/** A community's public page: the address as shown, and the one to open or copy. */
export interface PublicAddress {
  readonly shown: string;
  readonly url: string;
}

/** The public page of the community with this slug. */
export function publicAddress(slug: string): PublicAddress {
  const path = `/c/${encodeURIComponent(slug)}`;
  return { shown: PUBLIC_SITE_HOST + path, url: new URL(path, settings.publicSiteOrigin).href };
}
