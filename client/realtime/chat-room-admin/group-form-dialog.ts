import { ChangeDetectionStrategy, Component, input, output } from '@angular/core';
import { AdminDialog } from './admin-dialog';
import { GroupForm } from './room-form';

/** The modal form of a new or an existing room group; Enter in the name saves. */
@Component({
  selector: 'app-group-form-dialog',
  imports: [AdminDialog],
  template: `
    @let group = form();
    <app-admin-dialog [heading]="group.editing() ? 'Edit Group' : 'Create Group'" (closed)="cancel.emit()">
      <form (submit)="submit($event)" novalidate>
        <div class="field">
          <label for="group-name">Group Name</label>
          <input
            id="group-name"
            name="groupName"
            type="text"
            placeholder="e.g. Voice Channels, Projects"
            [value]="group.name()"
            (input)="group.name.set($any($event.target).value)"
          />
        </div>
        <div class="actions">
          <button type="button" class="secondary" (click)="cancel.emit()">Cancel</button>
          <button type="submit" class="primary" [disabled]="group.saving()">
            {{ group.saving() ? 'Saving...' : group.editing() ? 'Save' : 'Create Group' }}
          </button>
        </div>
      </form>
    </app-admin-dialog>
  `,
  styleUrls: ['./form-dialog.css', './buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class GroupFormDialog {
  readonly form = input.required<GroupForm>();
  readonly save = output();
  readonly cancel = output();

  protected submit(event: Event): void {
    event.preventDefault();
    this.save.emit();
  }
}
