import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { EditorAction } from './editor-actions';
import { EditorContext } from './editor-context';
import { EditorIcon } from './editor-icon';
import { withShortcut } from './shortcut-hint';

/**
 * A button that runs one editor action: its tooltip (with the shortcut), its pressed state for
 * a format that is on where the cursor is, and disabled when the action cannot be taken. A mouse
 * press on it never takes the focus from the text, so the selection the action works on stays.
 */
@Component({
  selector: 'button[appEditorTool]',
  imports: [EditorIcon],
  template: `
    @if (busy()) {
      <span class="tool-spinner" aria-hidden="true"></span>
    } @else if (action().icon; as icon) {
      <svg [appEditorIcon]="icon"></svg>
    } @else if (action().swatch; as colour) {
      <span class="tool-swatch" aria-hidden="true" [style.background]="colour"></span>
    } @else {
      <span class="tool-face" [attr.data-face]="action().id" aria-hidden="true">{{ action().face }}</span>
    }
  `,
  styleUrl: './editor-tool.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    type: 'button',
    class: 'editor-tool',
    'data-roving': '',
    '[attr.data-action]': 'action().id',
    '[attr.title]': 'tooltip()',
    '[attr.aria-label]': 'tooltip()',
    '[attr.aria-pressed]': 'pressed()',
    '[attr.aria-busy]': 'busy() || null',
    '[class.active]': 'pressed()',
    '[disabled]': '!enabled()',
    '(mousedown)': '$event.preventDefault()',
    '(click)': 'run()',
  },
})
export class EditorTool {
  readonly action = input.required<EditorAction>();
  readonly context = input.required<EditorContext>();
  /** A shorter name than the action's own, where space is tight. */
  readonly label = input<string>();

  protected readonly tooltip = computed(() =>
    withShortcut(this.label() ?? this.action().label, this.action().key, this.context().apple),
  );

  protected readonly pressed = computed(() => {
    const active = this.action().active;
    return active ? this.context().watch(active) : null;
  });

  protected readonly enabled = computed(() => {
    const { enabled } = this.action();
    const context = this.context();
    if (context.watch(() => context.readOnly)) return false;
    return !enabled || context.watch((editor) => enabled(editor, context.host));
  });

  protected readonly busy = computed(() => this.action().busy?.(this.context().host) ?? false);

  protected run(): void {
    const { editor, host } = this.context();
    this.action().run(editor, host);
  }
}
