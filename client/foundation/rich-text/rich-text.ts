import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  ViewEncapsulation,
  effect,
  inject,
  input,
} from '@angular/core';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { linkAddress } from './rich-text-addresses';
import { safeHtml } from './safe-html';
import { nameTaskCheckboxes } from './task-items';

/** The mouse button whose click on a link asks for a new tab. */
const MIDDLE_BUTTON = 1;

/**
 * Shows stored rich text (a post, a lesson, a description) after `safeHtml` has cleaned it.
 *
 * The cleaned nodes are appended as they are, never handed to `innerHTML`, so nothing is parsed
 * a second time. Links written by others never open inside the client's own window, where a
 * page would run with the signed-in client's rights: every activation (mouse, keyboard, middle
 * button) is caught here and only web and mail addresses are passed to the host bridge's opener.
 */
@Component({
  selector: 'app-rich-text',
  template: '',
  styleUrl: './rich-text.css',
  // The content is added by code, out of reach of the emulated style scoping; the styles are
  // scoped by the container's class instead.
  encapsulation: ViewEncapsulation.None,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    class: 'rich-text-content',
    '(click)': 'activate($event)',
    '(auxclick)': 'activate($event)',
  },
})
export class RichText {
  private readonly bridge = inject(DesktopBridgeService);
  private readonly element: HTMLElement = inject(ElementRef).nativeElement;

  /** The stored HTML fragment. */
  readonly html = input<string | null | undefined>('');

  constructor() {
    effect(() => {
      this.element.replaceChildren(safeHtml(this.html()));
      nameTaskCheckboxes(this.element);
    });
  }

  protected activate(event: MouseEvent): void {
    if (event.type === 'auxclick' && event.button !== MIDDLE_BUTTON) return;
    const link = event.target instanceof Element ? event.target.closest('a') : null;
    if (!link || !this.element.contains(link)) return;
    event.preventDefault();
    const address = linkAddress(link.getAttribute('href'));
    if (address) this.bridge.openUrl(address);
  }
}
