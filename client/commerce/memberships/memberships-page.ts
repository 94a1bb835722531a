import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { Avatar } from '../../foundation/controls/avatar/avatar';
import { Badge } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { DismissibleBanner } from '../notice/dismissible-banner';
import { MemberSubscription, Purchase } from '../../api/records/commerce';
import { money } from '../plans/price-text';
import { DeliveryLink, deliveryLink } from '../shop/delivery';
import { SubscriptionCard } from './subscription-card';
import { shortDate } from '../../community/posts/post-dates';
import { subscriptionsLoadFailure } from './subscription-rules';

export const SUBSCRIPTIONS_FAILED = 'Failed to load subscriptions';

/** The user's subscriptions of every community, and what they bought once. */
@Component({
  selector: 'app-memberships',
  imports: [Avatar, Badge, Button, DismissibleBanner, RouterLink, SubscriptionCard],
  templateUrl: './memberships-page.html',
  styleUrl: './memberships-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'memberships' },
})
export class MembershipsPage {
  private readonly api = inject(ApiService);
  private readonly bridge = inject(DesktopBridgeService);

  protected readonly loading = signal(true);
  protected readonly subscriptions = signal<readonly MemberSubscription[]>([]);
  protected readonly loadingPurchases = signal(true);
  protected readonly purchases = signal<readonly Purchase[]>([]);
  protected readonly error = signal('');
  /** The one card asking whether to cancel, and the one with its change-plan panel open. */
  protected readonly confirming = signal<string | null>(null);
  protected readonly panel = signal<string | null>(null);

  protected readonly money = money;
  protected readonly shortDate = shortDate;
  protected readonly deliveryOf = deliveryLink;

  constructor() {
    this.api.getMySubscriptions().subscribe({
      next: (answer) => {
        this.loading.set(false);
        if (answer.success) this.subscriptions.set(answer.subscriptions ?? []);
        else this.error.set(answer.message || SUBSCRIPTIONS_FAILED);
      },
      error: (error: unknown) => {
        this.loading.set(false);
        this.error.set(subscriptionsLoadFailure(error));
      },
    });
    this.api.getMyPurchases().subscribe({
      next: (answer) => {
        this.loadingPurchases.set(false);
        if (answer.success) this.purchases.set(answer.purchases ?? []);
      },
      // A failed purchase list leaves the empty text; the subscriptions above still work.
      error: () => this.loadingPurchases.set(false),
    });
  }

  protected iconOf(item: { readonly communityIconUrl?: string | null }): string | null {
    return imageSrc(item.communityIconUrl);
  }

  protected replace(subscription: MemberSubscription): void {
    this.error.set('');
    this.subscriptions.update((list) => list.map((held) => (held.id === subscription.id ? subscription : held)));
  }

  protected askCancel(id: string, asking: boolean): void {
    this.confirming.set(asking ? id : this.confirming() === id ? null : this.confirming());
    if (asking) this.panel.set(null);
  }

  protected showPanel(id: string, open: boolean): void {
    this.panel.set(open ? id : this.panel() === id ? null : this.panel());
    if (open) this.confirming.set(null);
  }

  protected open(link: DeliveryLink): void {
    this.bridge.openUrl(link.address);
  }
}
