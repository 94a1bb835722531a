import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { HomeTab } from './home-tabs';

/** A tab's icon, label and count, the same in the tab row and the sidebar's list. */
@Component({
  selector: 'app-home-tab-label',
  imports: [EditorIcon],
  template: `
    <svg [appEditorIcon]="tab().icon"></svg>
    <span class="label">{{ tab().label }}</span>
    @if (tab().count !== null) {
      <span class="count">{{ tab().count }}</span>
    }
  `,
  styles: `
    :host {
      display: contents;
    }
    .label {
      flex: 1 1 auto;
    }
    .count {
      padding: 0 6px;
      border-radius: 999px;
      background: var(--bg-tertiary);
      color: var(--text-secondary);
      font-size: var(--font-size-xs);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class HomeTabLabel {
  readonly tab = input.required<HomeTab>();
}
