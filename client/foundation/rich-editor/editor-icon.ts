import { ChangeDetectionStrategy, Component, input } from '@angular/core';

/** An outline icon on a 24 × 24 grid, drawn in the text colour; decorative, its button carries the name. */
@Component({
  selector: 'svg[appEditorIcon]',
  template: '<svg:path [attr.d]="path()" />',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: {
    viewBox: '0 0 24 24',
    width: '18',
    height: '18',
    fill: 'none',
    stroke: 'currentColor',
    'stroke-width': '2',
    'stroke-linecap': 'round',
    'stroke-linejoin': 'round',
    'aria-hidden': 'true',
  },
})
export class EditorIcon {
  /** SVG path data. */
  readonly path = input.required<string>({ alias: 'appEditorIcon' });
}
