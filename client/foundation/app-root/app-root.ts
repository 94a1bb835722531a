import { ChangeDetectionStrategy, Component, DestroyRef, inject } from '@angular/core';
import { NavigationEnd, Router, RouterOutlet } from '@angular/router';
import { DOCUMENT } from '@angular/common';
import { filter, take } from 'rxjs';
import { ThemeService } from '../theme/theme-service';
import { WindowControls } from '../window-controls/window-controls';
import { ExternalLinks } from '../external-links/external-links';
import { cleanUpServiceWorkers } from './service-worker-cleanup';
import { PLATFORM } from '../platform/platform-token';
import { startUpdateChecks } from '../updates/update-checks';
import { PlatformConfigService } from '../platform-config/platform-config-service';

/** The root view: window controls above the routed pages; it also keeps the host update checks going. */
@Component({
  selector: 'app-root',
  imports: [RouterOutlet, WindowControls, ExternalLinks],
  templateUrl: './app-root.html',
  styleUrl: './app-root.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AppRoot {
  constructor() {
    const document = inject(DOCUMENT);
    void inject(PlatformConfigService).load();
    inject(ThemeService).init();
    void cleanUpServiceWorkers(document.defaultView?.navigator, inject(PLATFORM) !== 'browser');
    startUpdateChecks();
    // The document's early check hides the view on unknown hosts; the first finished
    // navigation means the right page is in place and the view may appear.
    const subscription = inject(Router)
      .events.pipe(
        filter((event) => event instanceof NavigationEnd),
        take(1),
      )
      .subscribe(() => document.documentElement.classList.remove('cd-loading'));
    inject(DestroyRef).onDestroy(() => subscription.unsubscribe());
  }
}
