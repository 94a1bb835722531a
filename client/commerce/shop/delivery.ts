/** What a bought product or purchase delivers, as the shop and the memberships page read it. */
export interface Delivered {
  /** 0 a downloadable file, 1 an outside link. */
  readonly deliveryType?: number | null;
  readonly downloadUrl?: string | null;
  readonly externalUrl?: string | null;
}

/** How a delivery is opened: its button's text and the address. */
export interface DeliveryLink {
  readonly label: 'Download' | 'Access';
  readonly address: string;
}

const LINK_DELIVERY = 1;

/**
 * The address as it will be opened, or null unless it is https. Product addresses are written
 * by the community's owner and reach the user's browser through the host bridge; plain http
 * would hand the purchase to anyone on the network, and other schemes could start programs.
 */
export function httpsAddress(address: unknown): string | null {
  if (typeof address !== 'string' || !URL.canParse(address)) return null;
  const url = new URL(address);
  return url.protocol === 'https:' && !url.username && !url.password ? url.href : null;
}

/** The delivery's button, or null when its kind has no https address to open. */
export function deliveryLink(item: Delivered): DeliveryLink | null {
  const link = item.deliveryType === LINK_DELIVERY;
  const address = httpsAddress(link ? item.externalUrl : item.downloadUrl);
  return address ? { label: link ? 'Access' : 'Download', address } : null;
}
