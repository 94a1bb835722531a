import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { COLOUR_PANELS, ColourKind } from './editor-colours';

let nextId = 0;

/** The swatches of one colour panel under its title; the first takes the colour away. */
@Component({
  selector: 'app-colour-panel',
  template: `
    <div class="panel-title" [id]="titleId">{{ panel().title }}</div>
    <div class="swatches" role="group" [attr.aria-labelledby]="titleId">
      @for (swatch of panel().swatches; track swatch.label) {
        <button
          type="button"
          class="swatch"
          [class.none]="!swatch.value"
          [style.--swatch]="swatch.value"
          [attr.data-colour]="swatch.value"
          [title]="swatch.label"
          [attr.aria-label]="swatch.label"
          (mousedown)="$event.preventDefault()"
          (click)="chosen.emit(swatch.value)"
        ></button>
      }
    </div>
  `,
  styleUrl: './colour-panel.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'colour-panel', '[attr.data-kind]': 'kind()' },
})
export class ColourPanel {
  readonly kind = input.required<ColourKind>();
  readonly chosen = output<string | null>();

  protected readonly titleId = `colour-panel-${nextId++}`;
  protected readonly panel = computed(() => COLOUR_PANELS[this.kind()]);
}
