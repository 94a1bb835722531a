import { ChangeDetectionStrategy, Component, booleanAttribute, computed, input } from '@angular/core';
import { communityInitials } from '../../../community/presentation/community-look';
import { readableInk } from '../../../community/presentation/readable-ink';
import { DEFAULT_PROFILE_COLOR } from '../../session/user';

/**
 * A person's or a community's round picture, or their initials on their colour when there is
 * none. It is named after `name` unless `decorative`, for when the name is written beside it.
 */
@Component({
  selector: 'app-avatar',
  template: `
    @if (imageUrl(); as url) {
      <img [src]="url" [attr.alt]="decorative() ? '' : name()" [width]="size()" [height]="size()" />
    } @else {
      <span
        class="initials"
        [attr.role]="decorative() ? null : 'img'"
        [attr.aria-label]="decorative() ? null : name()"
        [attr.aria-hidden]="decorative() ? 'true' : null"
        [style.background]="color()"
        [style.color]="ink()"
        [style.font-size.px]="size() * 0.4"
        >{{ initials() }}</span
      >
    }
  `,
  styles: `
    :host {
      display: inline-flex;
      flex: none;
      width: var(--avatar-size);
      height: var(--avatar-size);
      border-radius: 50%;
      overflow: hidden;
    }
    img,
    .initials {
      width: 100%;
      height: 100%;
      object-fit: cover;
    }
    .initials {
      display: grid;
      place-items: center;
      font-weight: var(--font-weight-semibold);
      line-height: 1;
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '[style.--avatar-size.px]': 'size()' },
})
export class Avatar {
  /** Whose picture it is; read out, and the source of the initials. */
  readonly name = input.required<string>();
  readonly imageUrl = input<string | null | undefined>(null);
  /** Background of the initials. */
  readonly color = input<string>(DEFAULT_PROFILE_COLOR);
  /** Width and height in pixels. */
  readonly size = input(40);
  readonly decorative = input(false, { transform: booleanAttribute });

  protected readonly initials = computed(() => communityInitials(this.name()));
  protected readonly ink = computed(() => readableInk(this.color()));
}
