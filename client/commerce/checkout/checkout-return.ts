/** The query parameters the service's checkout pages return with. */
export const RETURN_PARAMETERS = ['checkout', 'product_checkout', 'content_checkout'] as const;
export type ReturnParameter = (typeof RETURN_PARAMETERS)[number];

/** A banner shown on return from checkout. */
export interface ReturnBanner {
  readonly parameter: ReturnParameter;
  readonly kind: 'success' | 'error';
  readonly text: string;
}

const TEXTS: Record<ReturnParameter, Record<'success' | 'cancel', string>> = {
  checkout: {
    success: 'Payment successful! Your subscription is now active.',
    cancel: 'Payment was canceled. You can try again anytime.',
  },
  product_checkout: {
    success: 'Purchase successful! You now have access to the product.',
    cancel: 'Purchase was canceled. You can try again anytime.',
  },
  content_checkout: {
    success: 'Purchase successful! You now have access to the content.',
    cancel: 'Purchase was canceled. You can try again anytime.',
  },
};

/** Read-only access to query parameters, as a route's parameter map gives it. */
export interface QueryReader {
  get(name: string): string | null;
}

/** What an address brought back from checkout. */
export interface CheckoutReturn {
  readonly banners: readonly ReturnBanner[];
  /** A payment went through, so the community must be loaded again to show what it opened. */
  readonly reload: boolean;
  /** The return parameters that are in the address and are to be removed, known values or not. */
  readonly present: readonly ReturnParameter[];
  /** Names this return, so that the same one arriving twice is recognised. */
  readonly key: string;
}

/** Reads the return parameters this page understands; others are left in the address. */
export function readCheckoutReturn(
  query: QueryReader,
  understood: readonly ReturnParameter[] = RETURN_PARAMETERS,
): CheckoutReturn {
  const banners: ReturnBanner[] = [];
  const present: ReturnParameter[] = [];
  for (const parameter of understood) {
    const value = query.get(parameter);
    if (value === null) continue;
    present.push(parameter);
    if (value === 'success' || value === 'cancel') {
      banners.push({ parameter, kind: value === 'success' ? 'success' : 'error', text: TEXTS[parameter][value] });
    }
  }
  return {
    banners,
    reload: banners.some((banner) => banner.kind === 'success'),
    present,
    key: present.map((parameter) => `${parameter}=${query.get(parameter)}`).join('&'),
  };
}

/** Where handled returns are remembered; the browser's session storage, or a stand-in in tests. */
export interface ReturnStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

const LEDGER_KEY_PREFIX = 'checkout_return_';
/**
 * How long a handled return stays handled. A return repeats within moments (the host hands the
 * same deep link over again, or the window reloads before the address was cleaned); a second
 * real purchase needs a trip through the provider's pages, which takes longer than this.
 */
export const RETURN_REPEAT_MS = 15_000;

/**
 * Remembers the checkout returns this window has handled, across reloads, so that one return
 * shows its banners and reloads the community once.
 */
export class ReturnLedger {
  constructor(
    private readonly store: ReturnStore | null,
    private readonly now: () => number = Date.now,
  ) {}

  /** Whether this return of this community is new; it is recorded as handled either way. */
  claim(community: string, key: string): boolean {
    const entry = `${LEDGER_KEY_PREFIX}${community}`;
    const time = this.now();
    let fresh = true;
    try {
      const last = JSON.parse(this.store?.getItem(entry) ?? 'null') as { key?: unknown; at?: unknown } | null;
      fresh = !(last && last.key === key && typeof last.at === 'number' && time - last.at < RETURN_REPEAT_MS);
      this.store?.setItem(entry, JSON.stringify({ key, at: time }));
    } catch {
      // Storage may be full or refused; the return is then treated as new, which only risks a repeat.
    }
    return fresh;
  }
}
