import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { WindowFrame } from './window-frame';

/** Minimise, maximise or restore, and close: the window buttons of every title bar the page draws. */
@Component({
  selector: 'app-window-buttons',
  templateUrl: './window-buttons.html',
  styleUrl: './window-buttons.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class WindowButtons {
  protected readonly frame = inject(WindowFrame);
}
