import { Directive, inject } from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { settings } from '../settings/settings';

/** In the desktop host, opens links meant for a new window in the system browser instead. */
@Directive({
  selector: '[appExternalLinks]',
  host: { '(click)': 'onClick($event)' },
})
export class ExternalLinks {
  private readonly bridge = inject(DesktopBridgeService);

  protected onClick(event: MouseEvent): void {
    if (!this.bridge.isDesktopHost) return;
    const anchor = event.target instanceof Element ? event.target.closest('a') : null;
    if (!anchor) return;
    const address = anchor.getAttribute('href') ?? anchor.href;
    if (!address) return;
    const newWindow = anchor.target === '_blank';
    let outside: string | null = null;
    if (/^https?:\/\//i.test(address) && (newWindow || anchor.hasAttribute('download'))) outside = address;
    else if (address.startsWith('/') && !address.startsWith('//') && newWindow)
      outside = settings.publicSiteOrigin + address;
    if (outside === null) return;
    event.preventDefault();
    event.stopPropagation();
    void this.bridge.openExternal(outside);
  }
}
