import { ApiService } from '../../api/api-service';
import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, inject, input } from '@angular/core';
import { Button } from '../../foundation/controls/button/button';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { CheckoutStarter } from '../checkout/checkout-starter';
import { CommerceHome, DigitalProduct, ShopContentItem } from '../commerce-home';
import { money } from '../plans/price-text';
import { DeliveryLink } from './delivery';
import { contentGroups, fallbackCover, priceLabel, productAction } from './shop-rules';

/** The shop tab of a community's home: products, then single pieces of content by kind. */
@Component({
  selector: 'app-shop-tab',
  imports: [Button, ErrorMessage, NgTemplateOutlet],
  templateUrl: './shop-tab.html',
  styleUrl: './shop-tab.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ShopTab {
  private readonly api = inject(ApiService);
  private readonly bridge = inject(DesktopBridgeService);
  protected readonly checkout = inject(CheckoutStarter, { optional: true }) ?? new CheckoutStarter();

  readonly home = input.required<CommerceHome>();

  protected readonly products = computed(() => this.home().digitalProducts ?? []);
  protected readonly groups = computed(() => contentGroups(this.home().shopContentItems ?? []));

  protected readonly actionOf = productAction;
  protected readonly priceOf = priceLabel;
  protected readonly fallbackCover = fallbackCover;
  protected readonly money = money;

  protected coverOf(item: { readonly thumbnailUrl?: string | null }): string | null {
    return imageSrc(item.thumbnailUrl);
  }

  protected open(link: DeliveryLink): void {
    this.bridge.openUrl(link.address);
  }

  protected buyProduct(product: DigitalProduct): void {
    const community = this.home().id;
    this.checkout.start('product', product.id, () => this.api.createProductCheckoutSession(community, product.id));
  }

  protected buyContent(item: ShopContentItem): void {
    const community = this.home().id;
    this.checkout.start('content', item.contentId, () =>
      this.api.createContentCheckoutSession(community, {
        contentType: item.contentTypeValue,
        contentId: item.contentId,
      }),
    );
  }
}
