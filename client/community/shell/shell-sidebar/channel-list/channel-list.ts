import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { NgTemplateOutlet } from '@angular/common';
import { RouterLink } from '@angular/router';
import { accentColor, accentTint } from '../../../presentation/community-look';
import { contentEntries, eventDateLabel, nextEvent, offersUpgrade, pickLists } from '../../shell-entries';
import { ShellState } from '../../shell-state';
import { communityPath, contentLink, pickListLink, supportInbox } from './channel-links';

/** The selected community's sidebar: its next event, home, rooms, content and settings. */
@Component({
  selector: 'app-channel-list',
  imports: [NgTemplateOutlet, RouterLink],
  templateUrl: './channel-list.html',
  styleUrls: ['../sidebar-list.css', './channel-list.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ChannelList {
  protected readonly shell = inject(ShellState);
  protected readonly rooms = this.shell.rooms;

  protected readonly id = computed(() => this.shell.selectedCommunity().id);
  protected readonly home = this.shell.communityHomeData;
  protected readonly activeTint = computed(() => accentTint(accentColor(this.shell.selectedCommunity()), 0.18));
  protected readonly event = computed(() => {
    const next = nextEvent(this.home(), new Date());
    return next && { ...next, when: eventDateLabel(next.eventDateUtc, new Date()) };
  });
  protected readonly picks = computed(() =>
    pickLists(this.home()).map((list) => ({ ...list, link: pickListLink(this.id(), list) })),
  );
  protected readonly content = computed(() =>
    contentEntries(this.home()).map((entry) => ({ ...entry, link: contentLink(this.id(), entry) })),
  );
  protected readonly upgrade = computed(() => offersUpgrade(this.home()));
  protected readonly support = computed(() => {
    const home = this.home();
    return home && supportInbox(home, this.shell.selectedSummary());
  });
  protected readonly openRoomId = computed(() =>
    this.shell.contentView() === 'room' ? (this.rooms.selectedRoom()?.id ?? null) : null,
  );

  protected path(...parts: string[]): string {
    return communityPath(this.id(), ...parts);
  }
}
