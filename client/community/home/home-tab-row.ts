import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  OnDestroy,
  computed,
  effect,
  input,
  output,
  signal,
  viewChild,
} from '@angular/core';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { HomeTabLabel } from './home-tab-label';
import { HomeTab, TabName } from './home-tabs';

/** Offsets within this distance of an end count as being at that end (sub-pixel layouts). */
export const SCROLL_EDGE_PX = 2;
/** How far one press of a scroll button moves the row. */
export const SCROLL_STEP_PX = 200;
/** A smooth scroll is over by then; the buttons follow where it ended. */
export const SCROLL_SETTLE_MS = 350;
/** The row is laid out by then after the tabs change. */
export const LAYOUT_SETTLE_MS = 100;

/** The id of a tab button, which labels the tab panel. */
export function tabId(name: TabName): string {
  return `home-tab-${name}`;
}

export const TAB_PANEL_ID = 'home-tab-panel';

/**
 * The row of tabs: one horizontally scrolling tab list with scroll buttons at the ends that can
 * still scroll. Arrow keys, Home and End move between tabs; Enter or Space chooses one, since
 * choosing may leave the page (a single free course) and must not happen by merely moving.
 */
@Component({
  selector: 'app-home-tab-row',
  imports: [EditorIcon, HomeTabLabel],
  templateUrl: './home-tab-row.html',
  styleUrl: './home-tab-row.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(window:resize)': 'updateFlags()' },
})
export class HomeTabRow implements OnDestroy {
  readonly tabs = input.required<readonly HomeTab[]>();
  readonly active = input.required<TabName>();
  readonly choose = output<TabName>();

  protected readonly canScrollLeft = signal(false);
  protected readonly canScrollRight = signal(false);
  /** The tab reached by Tab: the active one, or the first when the active tab is not shown here. */
  protected readonly focusable = computed(() => {
    const tabs = this.tabs();
    return tabs.some((tab) => tab.name === this.active()) ? this.active() : tabs[0]?.name;
  });
  protected readonly tabId = tabId;
  protected readonly panelId = TAB_PANEL_ID;

  private readonly row = viewChild.required<ElementRef<HTMLElement>>('row');
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();

  constructor() {
    effect(() => {
      this.tabs();
      this.later(LAYOUT_SETTLE_MS);
    });
  }

  ngOnDestroy(): void {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }

  protected updateFlags(): void {
    const row = this.row().nativeElement;
    this.canScrollLeft.set(row.scrollLeft > SCROLL_EDGE_PX);
    this.canScrollRight.set(row.scrollLeft + row.clientWidth < row.scrollWidth - SCROLL_EDGE_PX);
  }

  protected scroll(direction: -1 | 1): void {
    this.row().nativeElement.scrollBy({ left: direction * SCROLL_STEP_PX, behavior: 'smooth' });
    this.later(SCROLL_SETTLE_MS);
  }

  protected onKeydown(event: KeyboardEvent): void {
    const buttons = [...this.row().nativeElement.querySelectorAll<HTMLButtonElement>('[role="tab"]')];
    const at = buttons.indexOf(event.target as HTMLButtonElement);
    if (at < 0) return;
    const last = buttons.length - 1;
    const to = { ArrowRight: at === last ? 0 : at + 1, ArrowLeft: at === 0 ? last : at - 1, Home: 0, End: last }[
      event.key
    ];
    if (to === undefined) return;
    event.preventDefault();
    buttons[to].focus();
    buttons[to].scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }

  private later(delay: number): void {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      this.updateFlags();
    }, delay);
    this.timers.add(timer);
  }
}
