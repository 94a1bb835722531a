import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { NavigationEnd, Router } from '@angular/router';
import { filter, map } from 'rxjs';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { WindowButtons } from './window-buttons';
import { WindowFrame } from './window-frame';

/**
 * The floating title bar of the desktop host on pages without a top bar of their own: a drag
 * area and the window buttons. The signed-in shell and any page that claims the title bar draw
 * the buttons in their own bar instead.
 */
@Component({
  selector: 'app-window-controls',
  imports: [WindowButtons],
  templateUrl: './window-controls.html',
  styleUrl: './window-controls.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class WindowControls {
  private readonly router = inject(Router);
  private readonly available = inject(DesktopBridgeService).showWindowControls;
  private readonly url = toSignal(
    this.router.events.pipe(
      filter((event) => event instanceof NavigationEnd),
      map(() => this.router.url),
    ),
    { initialValue: this.router.url },
  );

  protected readonly frame = inject(WindowFrame);
  protected readonly visible = computed(
    () => this.available && !this.url().startsWith('/app') && !this.frame.hasTitleBar(),
  );
}
