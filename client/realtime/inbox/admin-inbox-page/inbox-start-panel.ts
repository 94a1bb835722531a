import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { DEFAULT_INBOX_LABEL } from '../inbox-rules';
import { InboxSettings } from './inbox-settings';

/** The right panel while nothing is open: what the page is for, and the inbox's settings. */
@Component({
  selector: 'app-inbox-start-panel',
  template: `
    <h2>Support Inbox</h2>
    <p class="intro">Select a conversation or broadcast a message to your members</p>
    <div class="settings">
      <div class="setting">
        <label class="name" for="inbox-enabled">Enable Support Inbox for members</label>
        <button
          id="inbox-enabled"
          type="button"
          role="switch"
          class="switch"
          [attr.aria-checked]="settings.enabled()"
          (click)="settings.toggle()"
        >
          <span class="knob"></span>
        </button>
      </div>
      @if (settings.enabled()) {
        <div class="label-setting">
          <label class="name" for="inbox-label">Link label</label>
          <input
            id="inbox-label"
            class="field"
            name="supportInboxLabel"
            type="text"
            [placeholder]="defaultLabel"
            [value]="settings.label()"
            (input)="settings.editLabel($any($event.target).value)"
            aria-describedby="inbox-label-hint"
          />
          <p class="hint" id="inbox-label-hint">
            When enabled, members will see a "{{ settings.shownLabel() }}" link in your community sidebar, allowing them
            to send private support messages directly to you. When disabled, this link is hidden and members cannot
            initiate new conversations.
          </p>
        </div>
      }
    </div>
  `,
  styleUrls: ['./inbox-start-panel.css', '../inbox-fields.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class InboxStartPanel {
  protected readonly settings = inject(InboxSettings);
  protected readonly defaultLabel = DEFAULT_INBOX_LABEL;
}
