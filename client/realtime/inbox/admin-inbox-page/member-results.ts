import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';
import { InboxAvatar } from '../inbox-avatar';
import { InboxMember, personName } from '../inbox-rules';
import { MemberLookup } from '../member-lookup';

/**
 * What a member search found, each member a button; or that it is searching, or found nobody.
 * The blanks between name and e-mail are for the button's spoken name: the layout drops them.
 */
@Component({
  selector: 'app-inbox-member-results',
  imports: [InboxAvatar],
  template: `
    @if (lookup().searching()) {
      <p class="note" role="status">Searching...</p>
    } @else if (lookup().members().length) {
      <ul [attr.aria-label]="label()">
        @for (member of lookup().members(); track member.userId) {
          <li>
            <button type="button" class="member person-row" (click)="picked.emit(member)">
              @if (avatars()) {
                <app-inbox-avatar [person]="member" />
              }
              <span class="who">
                <span class="name">{{ personName(member) }}</span>{{ ' ' }}
                <span class="email">{{ member.email }}</span>
              </span>
            </button>
          </li>
        }
      </ul>
    } @else if (lookup().answered()) {
      <p class="note" role="status">No members found</p>
    }
  `,
  styleUrls: ['./member-results.css', '../inbox-rows.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class MemberResults {
  readonly lookup = input.required<MemberLookup>();
  /** The list's name for screen readers. */
  readonly label = input.required<string>();
  readonly avatars = input(false);
  readonly picked = output<InboxMember>();
  protected readonly personName = personName;
}
