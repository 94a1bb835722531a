import { HttpErrorResponse } from '@angular/common/http';
import { TestBed } from '@angular/core/testing';
import { Observable, Subject, of, throwError } from 'rxjs';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { CheckoutSessionResult } from '../../api/records/commerce';
import { CheckoutKind, CheckoutStarter } from './checkout-starter';

function setUp() {
  const navigateToUrl = vi.fn();
  TestBed.configureTestingModule({
    providers: [CheckoutStarter, { provide: DesktopBridgeService, useValue: { navigateToUrl } }],
  });
  return { starter: TestBed.inject(CheckoutStarter), navigateToUrl };
}

const PAGE = 'http://127.0.0.1:5080/checkout/cs_1';

describe('CheckoutStarter', () => {
  it.each<[string, CheckoutKind, () => Observable<CheckoutSessionResult>, string | null, string, boolean]>([
    ['a checked address', 'plan', () => of({ success: true, checkoutUrl: PAGE }), PAGE, '', true],
    [
      'plain http elsewhere',
      'plan',
      () => of({ success: true, checkoutUrl: 'http://pay.example.com/c' }),
      null,
      'Failed to start checkout',
      false,
    ],
    [
      'a look-alike host',
      'product',
      () => of({ success: true, checkoutUrl: 'https://checkout.stripe.com.evil.test/c' }),
      null,
      'Failed to start checkout',
      false,
    ],
    ['no address', 'content', () => of({ success: true }), null, 'Failed to create checkout session', false],
    [
      'a refusal with its reason',
      'plan',
      () => of({ success: false, message: 'Plan not found', checkoutUrl: PAGE }),
      null,
      'Plan not found',
      false,
    ],
    [
      'a transport error with a body',
      'plan',
      () => throwError(() => new HttpErrorResponse({ status: 400, error: { message: 'Already subscribed' } })),
      null,
      'Already subscribed',
      false,
    ],
    [
      'a transport error without one',
      'product',
      () => throwError(() => new HttpErrorResponse({ status: 0 })),
      null,
      'Something went wrong. Please try again.',
      false,
    ],
  ])('%s: opens %j, shows %j, stays busy: %s', (_, kind, answer, opened, error, busy) => {
    const { starter, navigateToUrl } = setUp();
    starter.start(kind, 'x', answer);
    expect(navigateToUrl.mock.calls).toEqual(opened ? [[opened]] : []);
    expect(starter.error()).toBe(error);
    expect(starter.isBusy(kind, 'x')).toBe(busy);
  });

  it('starts one plan at a time, while products and content items go on their own', () => {
    const { starter } = setUp();
    const pending = new Subject<CheckoutSessionResult>();
    const requests: string[] = [];
    const ask = (name: string) => () => {
      requests.push(name);
      return pending;
    };
    starter.start('plan', 'basic', ask('basic'));
    starter.start('plan', 'pro', ask('pro'));
    starter.start('plan', 'basic', ask('basic again'));
    starter.start('product', 'p1', ask('p1'));
    starter.start('content', 'c1', ask('c1'));
    starter.start('product', 'p1', ask('p1 again'));
    expect(requests).toEqual(['basic', 'p1', 'c1']);
  });

  it('clears the last error when the next checkout starts', () => {
    const { starter } = setUp();
    starter.start('plan', 'basic', () => of({ success: false }));
    expect(starter.error()).toBe('Failed to start checkout');
    starter.start('plan', 'basic', () => new Subject<CheckoutSessionResult>());
    expect(starter.error()).toBe('');
  });
});
