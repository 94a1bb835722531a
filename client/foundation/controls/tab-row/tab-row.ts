import { ChangeDetectionStrategy, Component, ElementRef, input, model, viewChildren } from '@angular/core';
import { controlId } from '../control-id';

/** One tab of a row. */
export interface TabItem {
  readonly id: string;
  readonly label: string;
}

/**
 * A row of tabs. Only the selected tab is a Tab stop; the arrow keys, Home and End move
 * between tabs and select them. Give each panel the ids this row hands out:
 *
 *   <app-tab-row #tabs label="Settings" [tabs]="items" [(selected)]="tab" />
 *   <section role="tabpanel" [id]="tabs.panelId(tab())" [attr.aria-labelledby]="tabs.tabId(tab())">
 */
@Component({
  selector: 'app-tab-row',
  template: `
    <div class="row" role="tablist" [attr.aria-label]="label()" (keydown)="move($event)">
      @for (tab of tabs(); track tab.id) {
        <button
          #tab
          type="button"
          role="tab"
          class="tab"
          [id]="tabId(tab.id)"
          [attr.aria-selected]="tab.id === selected()"
          [attr.aria-controls]="panelId(tab.id)"
          [attr.tabindex]="tab.id === selected() ? 0 : -1"
          (click)="selected.set(tab.id)"
        >
          {{ tab.label }}
        </button>
      }
    </div>
  `,
  styles: `
    .row {
      display: flex;
      gap: 4px;
      border-bottom: 1px solid var(--divider);
      overflow-x: auto;
    }
    .tab {
      min-height: 40px;
      padding: 8px 14px;
      border: 0;
      border-bottom: 3px solid transparent;
      background: none;
      color: var(--text-secondary);
      font: inherit;
      font-size: var(--font-size-sm);
      font-weight: var(--font-weight-semibold);
      cursor: pointer;
      white-space: nowrap;
    }
    .tab:hover {
      color: var(--text-primary);
    }
    .tab[aria-selected='true'] {
      border-bottom-color: var(--accent-text);
      color: var(--text-primary);
    }
    .tab:focus-visible {
      outline-offset: -2px;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class TabRow {
  /** What the row is read out as, such as "Profile settings". */
  readonly label = input.required<string>();
  readonly tabs = input.required<readonly TabItem[]>();
  /** Id of the selected tab. */
  readonly selected = model.required<string>();

  private readonly prefix = controlId('tabs');
  private readonly buttons = viewChildren<ElementRef<HTMLButtonElement>>('tab');

  /** Id of a tab's button, for its panel's aria-labelledby. */
  tabId(id: string): string {
    return `${this.prefix}-tab-${id}`;
  }

  /** Id of a tab's panel. */
  panelId(id: string): string {
    return `${this.prefix}-panel-${id}`;
  }

  protected move(event: KeyboardEvent): void {
    const tabs = this.tabs();
    const at = tabs.findIndex((tab) => tab.id === this.selected());
    const target = {
      ArrowRight: at + 1,
      ArrowLeft: at - 1 + tabs.length,
      Home: 0,
      End: tabs.length - 1,
    }[event.key];
    if (target === undefined || tabs.length === 0) return;
    event.preventDefault();
    const index = target % tabs.length;
    this.selected.set(tabs[index]!.id);
    this.buttons()[index]?.nativeElement.focus();
  }
}
