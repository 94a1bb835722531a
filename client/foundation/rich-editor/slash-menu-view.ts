import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { SlashMenuState } from './slash-menu';

/**
 * The slash menu's popup below the cursor. The focus stays in the text, where the keys are
 * handled; the list tells assistive technology which entry is highlighted.
 */
@Component({
  selector: 'app-slash-menu',
  template: `
    @let position = state().position();
    @if (position) {
      <div
        class="slash-menu"
        role="listbox"
        aria-label="Commands"
        [id]="state().id"
        [style.left.px]="position.left"
        [style.top.px]="position.top"
      >
        @for (entry of state().entries(); track entry.title; let index = $index) {
          <div
            class="slash-entry"
            role="option"
            [id]="state().id + '-' + index"
            [attr.aria-selected]="index === state().selected()"
            [class.selected]="index === state().selected()"
            (mousedown)="$event.preventDefault(); state().pick(index)"
            (mouseenter)="state().selected.set(index)"
          >
            <span class="slash-title">{{ entry.title }}</span>
            <span class="slash-description">{{ entry.description }}</span>
          </div>
        } @empty {
          <div class="slash-empty">No matching commands</div>
        }
      </div>
    }
  `,
  styleUrl: './slash-menu-view.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class SlashMenuView {
  readonly state = input.required<SlashMenuState>();
}
