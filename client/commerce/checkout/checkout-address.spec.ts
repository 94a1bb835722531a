import { checkoutAddress } from './checkout-address';

const RULES = { domain: '.stripe.com', localOrigin: '' };
const LOCAL = { domain: '.stripe.com', localOrigin: 'http://127.0.0.1:5080' };

describe('checkoutAddress', () => {
  it.each([
    ['https://checkout.stripe.com/c/pay/cs_1', 'https://checkout.stripe.com/c/pay/cs_1'],
    ['HTTPS://Checkout.Stripe.COM/c/pay', 'https://checkout.stripe.com/c/pay'],
    ['https://checkout.stripe.com:443/c', 'https://checkout.stripe.com/c'],
  ])('opens %j as %j', (address, opened) => {
    expect(checkoutAddress(address, RULES)).toBe(opened);
  });

  it.each([
    ['plain http', 'http://checkout.stripe.com/c'],
    ['another scheme', 'javascript:alert(1)//.stripe.com'],
    ['a data address', 'data:text/html,<p>.stripe.com'],
    ['a relative address', '/checkout/cs_1'],
    ['a protocol-relative address', '//checkout.stripe.com/c'],
    ['another domain', 'https://pay.example.com/c'],
    ['the bare domain without a subdomain', 'https://stripe.com/c'],
    ['the domain as a suffix of a longer name', 'https://evilstripe.com/c'],
    ['the domain as a prefix of another host', 'https://checkout.stripe.com.evil.test/c'],
    ['the domain in user info', 'https://checkout.stripe.com@evil.test/c'],
    ['user info before the right host', 'https://user:pw@checkout.stripe.com/c'],
    ['a backslash before the real host', 'https://evil.test\\.stripe.com/c'],
    ['a trailing dot', 'https://checkout.stripe.com./c'],
    ['a look-alike letter', 'https://checkout.strіpe.com/c'],
    ['another port', 'https://checkout.stripe.com:8443/c'],
    ['the domain only in the path', 'https://evil.test/.stripe.com'],
    ['nothing', ''],
    ['not text', 42],
  ])('refuses %s', (_, address) => {
    expect(checkoutAddress(address, RULES)).toBeNull();
  });

  it('admits the local stand-in by its exact origin only', () => {
    expect(checkoutAddress('http://127.0.0.1:5080/checkout/cs_1', LOCAL)).toBe('http://127.0.0.1:5080/checkout/cs_1');
    expect(checkoutAddress('http://127.0.0.1:5081/checkout/cs_1', LOCAL)).toBeNull();
    expect(checkoutAddress('http://localhost:5080/checkout/cs_1', LOCAL)).toBeNull();
    expect(checkoutAddress('http://127.0.0.1:5080/checkout/cs_1', RULES)).toBeNull();
  });

  it('opens nothing when the domain setting lacks its leading dot or is empty', () => {
    expect(checkoutAddress('https://checkout.stripe.com/c', { domain: 'stripe.com', localOrigin: '' })).toBeNull();
    expect(checkoutAddress('https://checkout.stripe.com/c', { domain: '', localOrigin: '' })).toBeNull();
  });
});
