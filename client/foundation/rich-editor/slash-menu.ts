import { signal } from '@angular/core';
import { Extension, Range } from '@tiptap/core';
import { PluginKey } from '@tiptap/pm/state';
import { Suggestion, SuggestionProps } from '@tiptap/suggestion';
import { SlashCommand } from './slash-commands';

/** Where the menu opens: below the typed "/", in viewport pixels. */
export interface MenuPosition {
  readonly left: number;
  readonly top: number;
}

// Space between the line with the "/" and the menu.
const GAP = 4;
let nextId = 0;

/**
 * The open slash menu: its entries for the text typed so far, the highlighted one and where it
 * shows. The suggestion plugin drives it while the user types; the arrow keys, Enter and the
 * mouse choose from it. The choice runs through the plugin's command, which knows the range of
 * "/" and filter text to replace.
 */
export class SlashMenuState {
  /** The list's id, which the text refers to while the menu is open. */
  readonly id = `slash-menu-${nextId++}`;
  readonly entries = signal<readonly SlashCommand[]>([]);
  readonly selected = signal(0);
  readonly position = signal<MenuPosition | null>(null);
  private choose: ((entry: SlashCommand) => void) | null = null;

  /** The menu is showing. */
  get open(): boolean {
    return this.position() !== null;
  }

  show(props: SuggestionProps<SlashCommand, SlashCommand>): void {
    this.choose = props.command;
    this.entries.set(props.items);
    this.selected.set(0);
    const rect = props.clientRect?.();
    this.position.set({ left: rect?.left ?? 0, top: (rect?.bottom ?? 0) + GAP });
  }

  hide(): void {
    this.choose = null;
    this.position.set(null);
    this.entries.set([]);
  }

  /** Handles a key while the menu is open; true when the key was the menu's. */
  key(event: KeyboardEvent): boolean {
    const count = this.entries().length;
    if (!this.open || count === 0) return false;
    switch (event.key) {
      case 'ArrowDown':
        this.selected.update((index) => (index + 1) % count);
        return true;
      case 'ArrowUp':
        this.selected.update((index) => (index - 1 + count) % count);
        return true;
      case 'Enter':
        this.pick(this.selected());
        return true;
      default:
        return false;
    }
  }

  /** The id of the highlighted entry, for the text's `aria-activedescendant`. */
  activeId(): string | null {
    return this.position() !== null && this.entries().length > 0 ? `${this.id}-${this.selected()}` : null;
  }

  /** Runs the entry at this place in the list. */
  pick(index: number): void {
    const entry = this.entries()[index];
    if (entry && this.choose) this.choose(entry);
  }
}

export interface SlashMenuOptions {
  state: SlashMenuState | null;
  entries: (query: string) => SlashCommand[];
  run: (range: Range, entry: SlashCommand) => void;
}

/**
 * Opens the slash menu on "/" typed at the start of a text block or after a space, and closes
 * it on Escape, on a choice, or when the cursor leaves the typed text.
 */
export const SlashMenu = Extension.create<SlashMenuOptions>({
  name: 'slashMenu',

  addOptions() {
    return { state: null, entries: () => [], run: () => undefined };
  },

  addProseMirrorPlugins() {
    const { state, entries, run } = this.options;
    return [
      Suggestion<SlashCommand, SlashCommand>({
        pluginKey: new PluginKey('slashMenu'),
        editor: this.editor,
        char: '/',
        allowedPrefixes: [' '],
        items: ({ query }) => entries(query),
        command: ({ range, props }) => run(range, props),
        render: () => ({
          onStart: (props) => state?.show(props),
          onUpdate: (props) => state?.show(props),
          onKeyDown: ({ event }) => (event.key === 'Escape' ? false : (state?.key(event) ?? false)),
          onExit: () => state?.hide(),
        }),
      }),
    ];
  },
});
