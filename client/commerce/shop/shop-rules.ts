import { FALLBACK_GRADIENTS } from '../../community/presentation/community-look';
import { DigitalProduct, ShopContentItem } from '../commerce-home';
import { money } from '../plans/price-text';
import { DeliveryLink, deliveryLink } from './delivery';

/** What a product card offers. */
export type ProductAction =
  | { readonly kind: 'open'; readonly link: DeliveryLink }
  /** A mark without a control: "Free", or "Purchased" when the delivery has no address to open. */
  | { readonly kind: 'mark'; readonly label: string }
  | { readonly kind: 'buy'; readonly label: string };

export function productAction(product: DigitalProduct): ProductAction {
  const link = deliveryLink(product);
  if (product.isPurchased) return link ? { kind: 'open', link } : { kind: 'mark', label: 'Purchased' };
  if (product.isFree) return link ? { kind: 'open', link } : { kind: 'mark', label: 'Free' };
  return { kind: 'buy', label: `Buy ${money(product.price)}` };
}

/** A card's price label. */
export function priceLabel(item: { readonly price: number; readonly isFree?: boolean }): string {
  return item.isFree || !(item.price > 0) ? 'Free' : money(item.price);
}

/** The cover of a card without a picture, by its position in its list. */
export function fallbackCover(position: number): string {
  return FALLBACK_GRADIENTS[position % FALLBACK_GRADIENTS.length];
}

/** Content items under their kind's name, kinds in order of first appearance. */
export interface ContentGroup {
  readonly name: string;
  readonly items: readonly ShopContentItem[];
}

export function contentGroups(items: readonly ShopContentItem[]): ContentGroup[] {
  const groups = new Map<string, ShopContentItem[]>();
  for (const item of items) {
    const group = groups.get(item.contentType);
    if (group) group.push(item);
    else groups.set(item.contentType, [item]);
  }
  return [...groups].map(([name, grouped]) => ({ name, items: grouped }));
}
