import { RETURN_REPEAT_MS, ReturnLedger, readCheckoutReturn } from './checkout-return';

function query(text: string) {
  const params = new URLSearchParams(text);
  return { get: (name: string) => params.get(name) };
}

describe('readCheckoutReturn', () => {
  it.each([
    ['checkout=success', ['success: Payment successful! Your subscription is now active.'], true],
    ['checkout=cancel', ['error: Payment was canceled. You can try again anytime.'], false],
    ['product_checkout=success', ['success: Purchase successful! You now have access to the product.'], true],
    ['product_checkout=cancel', ['error: Purchase was canceled. You can try again anytime.'], false],
    ['content_checkout=success', ['success: Purchase successful! You now have access to the content.'], true],
    ['content_checkout=cancel', ['error: Purchase was canceled. You can try again anytime.'], false],
    [
      'checkout=cancel&product_checkout=success',
      [
        'error: Payment was canceled. You can try again anytime.',
        'success: Purchase successful! You now have access to the product.',
      ],
      true,
    ],
    ['checkout=maybe', [], false],
    ['tab=posts', [], false],
  ])('%s shows %j and reloads: %s', (address, banners, reload) => {
    const read = readCheckoutReturn(query(address));
    expect(read.banners.map((banner) => `${banner.kind}: ${banner.text}`)).toEqual(banners);
    expect(read.reload).toBe(reload);
  });

  it('marks every return parameter for removal, an unknown value too, and leaves the rest', () => {
    expect(readCheckoutReturn(query('checkout=maybe&tab=shop&content_checkout=success')).present).toEqual([
      'checkout',
      'content_checkout',
    ]);
  });

  it('reads only the parameters a page understands', () => {
    const read = readCheckoutReturn(query('content_checkout=success&checkout=cancel'), [
      'checkout',
      'product_checkout',
    ]);
    expect(read.present).toEqual(['checkout']);
    expect(read.reload).toBe(false);
  });
});

describe('ReturnLedger', () => {
  function ledger() {
    const saved = new Map<string, string>();
    let now = 1_000_000;
    const store = {
      getItem: (key: string) => saved.get(key) ?? null,
      setItem: (key: string, value: string) => void saved.set(key, value),
    };
    return { ledger: new ReturnLedger(store, () => now), wait: (ms: number) => (now += ms), saved };
  }

  it.each([
    ['the same return again at once', 'c1', 'checkout=success', 0, false],
    ['the same return just inside the window', 'c1', 'checkout=success', RETURN_REPEAT_MS - 1, false],
    ['the same return after the window', 'c1', 'checkout=success', RETURN_REPEAT_MS, true],
    ['another return of the same community', 'c1', 'product_checkout=success', 0, true],
    ['the same return of another community', 'c2', 'checkout=success', 0, true],
  ])('treats %s as new: %s', (_, community, key, after, fresh) => {
    const { ledger: handled, wait } = ledger();
    expect(handled.claim('c1', 'checkout=success')).toBe(true);
    wait(after);
    expect(handled.claim(community, key)).toBe(fresh);
  });

  it('treats returns as new when storage fails or holds something unreadable', () => {
    const broken = new ReturnLedger({
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => undefined,
    });
    expect(broken.claim('c1', 'checkout=success')).toBe(true);
    expect(broken.claim('c1', 'checkout=success')).toBe(true);
    const garbled = new ReturnLedger({ getItem: () => '{not json', setItem: () => undefined });
    expect(garbled.claim('c1', 'checkout=success')).toBe(true);
  });
});
