import { ChangeDetectionStrategy, Component, computed, inject, input } from '@angular/core';
import { RouterLink } from '@angular/router';
import { RoomMember } from '../../../api/records/chat';
import { readableInk } from '../../../community/presentation/readable-ink';
import { DEFAULT_PROFILE_COLOR } from '../../../foundation/session/user';
import { authorInitials } from '../message-rules/message-layout';
import { imageSrc } from '../message-rules/safe-addresses';
import { RoomMembers } from '../room-messages/room-members';
import { RoomMessagesState } from '../room-messages/room-messages-state';

/** A member as the panel draws them. */
interface MemberRow {
  readonly member: RoomMember;
  readonly name: string;
  readonly online: boolean;
  readonly initials: string;
  readonly color: string;
  readonly ink: string;
  readonly src: string | null;
}

/** The open room's members, online first; readers without an active membership see why not. */
@Component({
  selector: 'app-member-panel',
  imports: [RouterLink],
  template: `
    <aside class="panel" aria-labelledby="member-panel-heading">
      @if (allowed()) {
        <h2 class="heading" id="member-panel-heading">MEMBERS — {{ rows().length }}</h2>
        <ul class="list">
          @for (row of rows(); track row.member.userId) {
            <li>
              <a
                class="member"
                [routerLink]="['/user', row.member.userId]"
                [title]="'View ' + row.name + '\\'s profile'"
              >
                <span class="avatar" aria-hidden="true" [style.background]="row.color" [style.color]="row.ink">
                  @if (row.src) {
                    <img [src]="row.src" alt="" />
                  } @else {
                    {{ row.initials }}
                  }
                  <span class="presence" [class.online]="row.online"></span>
                </span>
                <span class="name">{{ row.name }}</span>
                <span class="visually-hidden">{{ row.online ? '(online)' : '(offline)' }}</span>
              </a>
            </li>
          }
        </ul>
      } @else {
        <h2 class="heading" id="member-panel-heading">Members List</h2>
        <p class="notice">Viewing the members list is available to those with an active membership.</p>
      }
    </aside>
  `,
  styleUrl: './member-panel.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MemberPanel {
  private readonly members = inject(RoomMembers);
  private readonly state = inject(RoomMessagesState);

  /** The reader holds an active membership. */
  readonly allowed = input(false);

  protected readonly rows = computed<MemberRow[]>(() => {
    const online = this.state.onlineUserIds();
    return this.members.sorted().map((member) => {
      const color = member.profileColor || DEFAULT_PROFILE_COLOR;
      return {
        member,
        name: `${member.firstName} ${member.lastName}`,
        online: online.has(member.userId),
        initials: authorInitials(member.firstName, member.lastName),
        color,
        ink: readableInk(color),
        src: imageSrc(member.profileImageUrl),
      };
    });
  });
}
