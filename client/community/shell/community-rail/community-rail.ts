import { DOCUMENT } from '@angular/common';
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  afterRenderEffect,
  computed,
  inject,
  viewChild,
} from '@angular/core';
import { accentColor, accentTint, badgeText, memberFigure } from '../../presentation/community-look';
import { CommunityEntry } from '../shell-entries';
import { ShellState } from '../shell-state';
import { CommunityTile } from './community-tile';
import { DragScroll } from './drag-scroll';

/** A community row of the rail, with what it shows while the rail is widened. */
interface RailRow {
  readonly entry: CommunityEntry;
  readonly figure: string;
  readonly selected: boolean;
  readonly tint: string | null;
}

/**
 * The narrow column of communities at the far left. It stacks from the bottom: direct messages
 * lowest, the user's communities above in their order, "Explore Communities" on top.
 */
@Component({
  selector: 'app-community-rail',
  imports: [CommunityTile],
  templateUrl: './community-rail.html',
  styleUrl: './community-rail.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CommunityRail {
  protected readonly shell = inject(ShellState);
  private readonly rows = viewChild.required<ElementRef<HTMLElement>>('rows');

  /** The community rows from top to bottom, so the first of the list sits just above direct messages. */
  protected readonly communityRows = computed<RailRow[]>(() => {
    const selectedId = this.shell.dmMode() ? null : this.shell.selectedCommunity().id;
    return this.shell
      .communities()
      .filter((entry) => !entry.isHome)
      .map((entry) => {
        const selected = entry.id === selectedId;
        return {
          entry,
          figure: memberFigure(entry.memberCount),
          selected,
          tint: selected ? accentTint(accentColor(entry), 0.15) : null,
        };
      })
      .reverse();
  });
  protected readonly dmBadge = computed(() => badgeText(this.shell.dm.unreadCount()));

  constructor() {
    const document = inject(DOCUMENT);
    const destroyRef = inject(DestroyRef);
    afterNextRender(() => {
      const drag = new DragScroll(this.rows().nativeElement, document);
      destroyRef.onDestroy(() => drag.destroy());
    });
    // The rail grows upwards from direct messages, so a new list shows its lowest rows first.
    afterRenderEffect(() => {
      this.communityRows();
      const rows = this.rows().nativeElement;
      rows.scrollTop = rows.scrollHeight;
    });
  }

  protected choose(row: RailRow): void {
    if (row.selected) this.shell.openCommunityHome();
    else this.shell.selectCommunity(row.entry);
  }
}
