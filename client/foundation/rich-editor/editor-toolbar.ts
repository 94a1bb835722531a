import { ChangeDetectionStrategy, Component, ElementRef, computed, inject, input, output, signal } from '@angular/core';
import { TOOLBAR, ToolbarGroup, available } from './editor-actions';
import { COLOUR_PANELS, ColourKind, applyColour, currentTextColour } from './editor-colours';
import { EditorContext } from './editor-context';
import { ColourPanel } from './colour-panel';
import { EditorIcon } from './editor-icon';
import { EditorTool } from './editor-tool';
import { RovingFocus } from './roving-focus';

const FULLSCREEN_ICON = 'M8 3H3v5M21 8V3h-5M3 16v5h5M16 21h5v-5';
const EXIT_FULLSCREEN_ICON = 'M3 8h5V3M16 3v5h5M8 21v-5H3M21 16h-5v5';
const HIGHLIGHT_ICON = 'm9 11-6 6v3h9l3-3M22 12l-4.6 4.6a2 2 0 0 1-2.8 0l-5.2-5.2a2 2 0 0 1 0-2.8L14 4';

/**
 * The editor's toolbar: its groups of actions, the two colour panels between them and the
 * full-screen switch at the end. It is one tab stop; the arrow keys move along it.
 */
@Component({
  selector: 'app-editor-toolbar',
  imports: [EditorTool, EditorIcon, ColourPanel],
  templateUrl: './editor-toolbar.html',
  styleUrls: ['./tool-button.css', './editor-toolbar.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: {
    role: 'toolbar',
    'aria-label': 'Formatting',
    '(focusout)': 'focusLeft($event)',
    '(keydown.escape)': 'closePanel($event)',
  },
})
export class EditorToolbar {
  private readonly element: HTMLElement = inject(ElementRef).nativeElement;

  readonly context = input.required<EditorContext>();
  readonly fullscreen = input(false);
  readonly fullscreenToggle = output<void>();

  /** The open colour panel, if any. */
  readonly panel = signal<ColourKind | null>(null);

  protected readonly colourKinds: readonly ColourKind[] = ['text', 'highlight'];
  protected readonly panels = COLOUR_PANELS;
  protected readonly highlightIcon = HIGHLIGHT_ICON;
  protected readonly groups = computed(() => {
    const features = this.context().host.features;
    return TOOLBAR.map((group) => (group === 'colours' ? group : available(group, features))).filter(
      (group) => group.length > 0,
    );
  });
  protected readonly textColour = computed(() => this.context().watch(currentTextColour));
  protected readonly readOnly = computed(() => this.context().readOnly);
  protected readonly fullscreenIcon = computed(() => (this.fullscreen() ? EXIT_FULLSCREEN_ICON : FULLSCREEN_ICON));

  protected togglePanel(kind: ColourKind): void {
    this.panel.update((open) => (open === kind ? null : kind));
  }

  protected choose(kind: ColourKind, value: string | null): void {
    applyColour(this.context().editor, kind, value);
    this.panel.set(null);
  }

  protected focusLeft(event: FocusEvent): void {
    const next = event.relatedTarget;
    if (!(next instanceof Node) || !this.element.contains(next)) this.panel.set(null);
  }

  /** Closes an open panel and gives the focus back to the button that opened it. */
  protected closePanel(event: Event): void {
    const open = this.panel();
    if (!open) return;
    event.stopPropagation();
    this.panel.set(null);
    this.element.querySelector<HTMLElement>(`[data-panel="${open}"]`)?.focus();
  }
}
