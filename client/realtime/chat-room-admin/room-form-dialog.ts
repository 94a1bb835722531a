import { ChangeDetectionStrategy, Component, computed, input, output } from '@angular/core';
import { BillingPlan } from '../../api/records/billing-plan';
import { AccessSelector } from '../../community/access-selector/access-selector';
import { AdminDialog } from './admin-dialog';
import { AdminGroup } from './admin-rooms';
import { RoomForm } from './room-form';

/** The modal form of a new or an existing room. */
@Component({
  selector: 'app-room-form-dialog',
  imports: [AdminDialog, AccessSelector],
  templateUrl: './room-form-dialog.html',
  styleUrls: ['./form-dialog.css', './buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class RoomFormDialog {
  readonly form = input.required<RoomForm>();
  readonly groups = input<readonly AdminGroup[]>([]);
  readonly plans = input<readonly BillingPlan[]>([]);
  readonly save = output();
  readonly cancel = output();

  protected readonly switches = computed(() => {
    const form = this.form();
    return [
      {
        id: 'room-active',
        label: 'Active',
        hint: 'Inactive channels are hidden from the sidebar',
        value: form.isActive,
      },
      {
        id: 'room-admin-only',
        label: 'Admin Only Posting',
        hint: 'Only admins and owners can post messages. Members can only view.',
        value: form.isAdminOnly,
      },
    ];
  });

  protected submit(event: Event): void {
    event.preventDefault();
    this.save.emit();
  }

  protected value(event: Event): string {
    return (event.target as HTMLInputElement).value;
  }
}
