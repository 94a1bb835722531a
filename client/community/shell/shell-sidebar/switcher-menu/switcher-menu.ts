import { ChangeDetectionStrategy, Component, ElementRef, inject, input, model, output, viewChild } from '@angular/core';
import { CommunityTile, TileCommunity } from '../../community-rail/community-tile';

/** One community of a switcher's list. */
export interface SwitcherOption<T> {
  readonly value: T;
  readonly id: string;
  readonly community: TileCommunity;
  readonly badge: string;
  readonly figure: string;
  readonly current: boolean;
}

let nextId = 0;

/**
 * The block at the top of the sidebar that names the community in view and opens the list of
 * the user's communities. A click elsewhere or Escape closes the list.
 */
@Component({
  selector: 'app-switcher-menu',
  imports: [CommunityTile],
  templateUrl: './switcher-menu.html',
  styleUrl: './switcher-menu.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(document:click)': 'outsideClick($event)', '(document:keydown.escape)': 'escape()' },
})
export class SwitcherMenu<T> {
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);
  private readonly trigger = viewChild.required<ElementRef<HTMLButtonElement>>('trigger');

  readonly open = model(false);
  /** The community in view, or null when none is. */
  readonly current = input<TileCommunity | null>(null);
  /** The line under the community's name. */
  readonly caption = input.required<string>();
  readonly options = input.required<readonly SwitcherOption<T>[]>();
  /** The last entry of the list, below the communities. */
  readonly actionLabel = input.required<string>();
  readonly choose = output<T>();
  readonly action = output<void>();

  protected readonly menuId = `switcher-menu-${nextId++}`;

  protected pick(option: SwitcherOption<T>): void {
    this.open.set(false);
    this.choose.emit(option.value);
  }

  protected act(): void {
    this.open.set(false);
    this.action.emit();
  }

  protected outsideClick(event: MouseEvent): void {
    if (this.open() && !this.host.nativeElement.contains(event.target as Node | null)) this.open.set(false);
  }

  protected escape(): void {
    if (!this.open()) return;
    this.open.set(false);
    this.trigger().nativeElement.focus();
  }
}
