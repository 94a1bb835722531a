import { DigitalProduct, ShopContentItem } from '../commerce-home';
import { deliveryLink, httpsAddress } from './delivery';
import { contentGroups, priceLabel, productAction } from './shop-rules';

const FILE = 'https://files.example.com/guide.pdf';
const LINK = 'https://course.example.com/join';

function product(fields: Partial<DigitalProduct>): DigitalProduct {
  return { id: 'p', title: 'Guide', price: 9, isFree: false, isPurchased: false, deliveryType: 0, ...fields };
}

describe('httpsAddress', () => {
  it.each([
    [LINK, LINK],
    ['HTTPS://Course.Example.com/join', LINK],
    ['http://course.example.com/join', null],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['ftp://files.example.com/guide.pdf', null],
    ['https://user:pw@course.example.com/join', null],
    ['/api/products/p/download', null],
    ['', null],
    [null, null],
  ])('%j opens as %j', (address, opened) => {
    expect(httpsAddress(address)).toBe(opened);
  });
});

describe('productAction', () => {
  it.each<[string, Partial<DigitalProduct>, string]>([
    ['a bought file', { isPurchased: true, downloadUrl: FILE }, `Download ${FILE}`],
    ['a bought link', { isPurchased: true, deliveryType: 1, externalUrl: LINK, downloadUrl: FILE }, `Access ${LINK}`],
    [
      'a bought link over plain http',
      { isPurchased: true, deliveryType: 1, externalUrl: 'http://x.example' },
      'Purchased',
    ],
    ['a bought file with a link only', { isPurchased: true, externalUrl: LINK }, 'Purchased'],
    ['a free file', { isFree: true, price: 0, downloadUrl: FILE }, `Download ${FILE}`],
    ['a free product without an address', { isFree: true, price: 0 }, 'Free'],
    ['a free product with an unsafe address', { isFree: true, price: 0, downloadUrl: 'javascript:x' }, 'Free'],
    ['a product for sale', { price: 9 }, 'Buy $9'],
    ['a product for sale with cents', { price: 12.5 }, 'Buy $12.50'],
  ])('%s: %s', (_, fields, shown) => {
    const action = productAction(product(fields));
    const text = action.kind === 'open' ? `${action.link.label} ${action.link.address}` : action.label;
    expect(text).toBe(shown);
  });

  it('offers the delivery of a purchase by its kind', () => {
    expect(deliveryLink({ deliveryType: 1, externalUrl: LINK })).toEqual({ label: 'Access', address: LINK });
    expect(deliveryLink({ deliveryType: 0, downloadUrl: 'http://files.example.com/x' })).toBeNull();
  });
});

describe('shop cards', () => {
  it('groups content by kind in order of first appearance', () => {
    const item = (contentType: string, contentId: string): ShopContentItem => ({
      contentType,
      contentTypeValue: contentType.toLowerCase(),
      contentId,
      title: contentId,
      price: 5,
      isPurchased: false,
    });
    const groups = contentGroups([item('Course', 'c1'), item('Post', 'p1'), item('Course', 'c2')]);
    expect(groups.map((group) => [group.name, group.items.map((one) => one.contentId)])).toEqual([
      ['Course', ['c1', 'c2']],
      ['Post', ['p1']],
    ]);
  });

  it.each([
    [{ price: 9 }, '$9'],
    [{ price: 0 }, 'Free'],
    [{ price: 9, isFree: true }, 'Free'],
  ])('labels %j as %s', (item, label) => {
    expect(priceLabel(item)).toBe(label);
  });
});
