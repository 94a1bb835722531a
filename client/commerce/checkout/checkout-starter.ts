import { Injectable, inject, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { errorMessage } from '../../api/records/api-result';
import { CheckoutSessionResult } from '../../api/records/commerce';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { checkoutAddress } from './checkout-address';

/** What is being bought: plans start one at a time per page, products and content items each on their own. */
export type CheckoutKind = 'plan' | 'product' | 'content';

export const START_FAILED = 'Failed to start checkout';
export const CONTENT_START_FAILED = 'Failed to create checkout session';
export const TRANSPORT_FAILED = 'Something went wrong. Please try again.';

/**
 * Hands checkouts over to the provider's pages: asks the service for the address, checks it and
 * opens it in the user's browser. One per page; the plan cards, the shop and the sidebar of a
 * page share it when the page provides it.
 */
@Injectable()
export class CheckoutStarter {
  private readonly bridge = inject(DesktopBridgeService);

  /** Busy items by kind and id; an item stays busy once its checkout was opened. */
  readonly busy = signal<ReadonlySet<string>>(new Set());
  /** Why the last checkout did not start. */
  readonly error = signal('');

  isBusy(kind: CheckoutKind, id: string): boolean {
    return this.busy().has(`${kind}:${id}`);
  }

  /** Any plan of the page is being started. */
  planBusy(): boolean {
    return [...this.busy()].some((key) => key.startsWith('plan:'));
  }

  start(kind: CheckoutKind, id: string, request: () => Observable<CheckoutSessionResult>): void {
    const key = `${kind}:${id}`;
    if (this.busy().has(key) || (kind === 'plan' && this.planBusy())) return;
    this.busy.update((busy) => new Set(busy).add(key));
    this.error.set('');
    const failed = kind === 'content' ? CONTENT_START_FAILED : START_FAILED;
    request().subscribe({
      next: (answer) => {
        const address = answer.success ? checkoutAddress(answer.checkoutUrl) : null;
        if (address) {
          // The item stays busy: the user is on the provider's page and comes back by a link.
          this.bridge.navigateToUrl(address);
          return;
        }
        this.fail(key, answer.message || failed);
      },
      error: (error: unknown) => this.fail(key, errorMessage(error, TRANSPORT_FAILED)),
    });
  }

  private fail(key: string, message: string): void {
    this.error.set(message);
    this.busy.update((busy) => {
      const left = new Set(busy);
      left.delete(key);
      return left;
    });
  }
}
