import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { ChainedCommands } from '@tiptap/core';
import { EditorAction } from './editor-actions';
import { EditorContext } from './editor-context';
import { EditorTool } from './editor-tool';
import { RovingFocus } from './roving-focus';

const tableAction = (id: string, face: string, label: string, command: (chain: ChainedCommands) => ChainedCommands) =>
  ({ id, face, label, run: (editor) => command(editor.chain().focus()).run() }) satisfies EditorAction;

/** The table bar's buttons, in order. */
export const TABLE_ACTIONS: readonly EditorAction[] = [
  tableAction('add-column-before', '+ Col ←', 'Add column before', (chain) => chain.addColumnBefore()),
  tableAction('add-column-after', '+ Col →', 'Add column after', (chain) => chain.addColumnAfter()),
  tableAction('delete-column', '– Col', 'Delete column', (chain) => chain.deleteColumn()),
  tableAction('add-row-before', '+ Row ↑', 'Add row before', (chain) => chain.addRowBefore()),
  tableAction('add-row-after', '+ Row ↓', 'Add row after', (chain) => chain.addRowAfter()),
  tableAction('delete-row', '– Row', 'Delete row', (chain) => chain.deleteRow()),
  tableAction('delete-table', 'Delete Table', 'Delete table', (chain) => chain.deleteTable()),
];

/** The second bar, shown while the cursor is in a table. */
@Component({
  selector: 'app-table-bar',
  imports: [EditorTool],
  template: `
    <span class="table-bar-title" aria-hidden="true">Table:</span>
    @for (action of actions; track action.id) {
      <button appEditorTool [action]="action" [context]="context()"></button>
    }
  `,
  styleUrls: ['./tool-button.css', './table-bar.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: { role: 'toolbar', 'aria-label': 'Table' },
})
export class TableBar {
  readonly context = input.required<EditorContext>();
  protected readonly actions = TABLE_ACTIONS;
}
