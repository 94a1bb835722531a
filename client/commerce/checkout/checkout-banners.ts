import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  effect,
  inject,
  input,
  output,
  signal,
  untracked,
} from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { ActivatedRoute, NavigationCancel, NavigationEnd, NavigationError, Router } from '@angular/router';
import { filter, take } from 'rxjs';
import { DismissibleBanner } from '../notice/dismissible-banner';
import {
  RETURN_PARAMETERS,
  ReturnBanner,
  ReturnLedger,
  ReturnParameter,
  ReturnStore,
  readCheckoutReturn,
} from './checkout-return';

/** How long a return banner stays unless clicked away. */
export const BANNER_MS = 5_000;

function sessionStore(): ReturnStore | null {
  try {
    return typeof sessionStorage === 'undefined' ? null : sessionStorage;
  } catch {
    return null;
  }
}

/**
 * The banners of a return from checkout. It reads the return parameters of the page's address,
 * shows one banner per purchase kind, asks the page to reload the community after a payment,
 * and removes the parameters from the address. A return that arrives twice (the host hands the
 * deep link over again, or the window reloads first) shows no second banner and no second reload.
 */
@Component({
  selector: 'app-checkout-banners',
  imports: [DismissibleBanner],
  template: `
    @for (banner of banners(); track banner.parameter) {
      <app-dismissible-banner [text]="banner.text" [kind]="banner.kind" (dismiss)="dismiss(banner.parameter)" />
    }
  `,
  styles: `
    :host {
      display: flex;
      flex-direction: column;
      gap: 8px;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CheckoutBanners {
  private readonly router = inject(Router);
  private readonly query = toSignal(inject(ActivatedRoute).queryParamMap, { requireSync: true });
  private readonly ledger = new ReturnLedger(sessionStore());
  private readonly timers = new Map<ReturnParameter, ReturnType<typeof setTimeout>>();

  /** The community the page shows; a return is remembered per community. */
  readonly community = input.required<string>();
  /** The return parameters this page understands. */
  readonly understood = input<readonly ReturnParameter[]>(RETURN_PARAMETERS);
  /** A payment went through: the page loads the community again. */
  readonly paid = output<void>();

  protected readonly banners = signal<readonly ReturnBanner[]>([]);

  constructor() {
    effect(() => {
      const read = readCheckoutReturn(this.query(), this.understood());
      const community = this.community();
      if (!read.present.length || !community) return;
      untracked(() => {
        if (this.ledger.claim(community, read.key)) {
          for (const banner of read.banners) this.show(banner);
          if (read.reload) this.paid.emit();
        }
        this.dropParameters(read.present);
      });
    });
    inject(DestroyRef).onDestroy(() => this.timers.forEach((timer) => clearTimeout(timer)));
  }

  protected dismiss(parameter: ReturnParameter): void {
    clearTimeout(this.timers.get(parameter));
    this.timers.delete(parameter);
    this.banners.update((shown) => shown.filter((banner) => banner.parameter !== parameter));
  }

  /** One banner per purchase kind: a newer return of the same kind replaces the older banner. */
  private show(banner: ReturnBanner): void {
    this.dismiss(banner.parameter);
    this.banners.update((shown) => [...shown, banner]);
    this.timers.set(
      banner.parameter,
      setTimeout(() => this.dismiss(banner.parameter), BANNER_MS),
    );
  }

  /**
   * The page may be removing its own link parameters at the same moment; a removal started from
   * the same old address would put the other's parameters back. So this one waits until the
   * router is idle and then works on the address as it is by then.
   */
  private dropParameters(names: readonly ReturnParameter[]): void {
    const drop = () => {
      if (this.router.currentNavigation()) {
        this.router.events
          .pipe(
            filter(
              (event) =>
                event instanceof NavigationEnd || event instanceof NavigationCancel || event instanceof NavigationError,
            ),
            take(1),
          )
          .subscribe(() => drop());
        return;
      }
      const url = this.router.parseUrl(this.router.url);
      if (!names.some((name) => name in url.queryParams)) return;
      for (const name of names) delete url.queryParams[name];
      void this.router.navigateByUrl(url, { replaceUrl: true });
    };
    setTimeout(drop);
  }
}
