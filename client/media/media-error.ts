import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';
import { EditorIcon } from '../foundation/rich-editor/editor-icon';
import { ICONS } from './home-tabs/icons';

/** A media page that could not be shown: why, as the page's heading, and the way back. */
@Component({
  selector: 'app-media-error',
  imports: [EditorIcon],
  template: `
    <div class="error-view">
      <h1>{{ message() }}</h1>
      <button type="button" class="back-button" (click)="back.emit()">
        <svg [appEditorIcon]="icons.back"></svg> {{ backLabel() }}
      </button>
    </div>
  `,
  styleUrl: './media-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MediaError {
  readonly message = input.required<string>();
  readonly backLabel = input.required<string>();
  readonly back = output<void>();
  protected readonly icons = ICONS;
}
