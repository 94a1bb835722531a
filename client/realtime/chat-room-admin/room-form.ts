import { signal } from '@angular/core';
import { ChatRoomWriteRequest } from '../../api/records/chat';
import { AdminRoom } from './admin-rooms';

/** What stops a room from being saved: the reason shown in the form, or the access warning. */
export type RoomFormProblem = { readonly kind: 'error'; readonly text: string } | { readonly kind: 'access' };

/** The room form's fields and flags, for a new room or one being edited. */
export class RoomForm {
  readonly open = signal(false);
  readonly editing = signal<AdminRoom | null>(null);
  readonly saving = signal(false);
  readonly error = signal('');
  readonly name = signal('');
  readonly description = signal('');
  readonly groupId = signal<string | null>(null);
  readonly isActive = signal(true);
  readonly isAdminOnly = signal(false);
  /** Null until the administrator chooses: no room is opened to everyone by default. */
  readonly isFree = signal<boolean | null>(null);
  readonly planIds = signal<readonly string[]>([]);
  readonly showAccessValidation = signal(false);

  /** Opens the form empty, in the given group or none. */
  openNew(groupId: string | null): void {
    this.fill(null, { name: '', description: '', groupId, isActive: true, isAdminOnly: false, isFree: null });
    this.planIds.set([]);
  }

  /** Opens the form with an existing room's values. */
  openEdit(room: AdminRoom): void {
    this.fill(room, room);
    this.planIds.set(room.planIds);
  }

  close(): void {
    this.open.set(false);
    this.saving.set(false);
  }

  /** The first reason the fields cannot be saved, or null. */
  problem(): RoomFormProblem | null {
    if (!this.name().trim()) return { kind: 'error', text: 'Name is required' };
    if (this.isFree() === null || (this.isFree() === false && this.planIds().length === 0)) return { kind: 'access' };
    return null;
  }

  /** The request body; empty optional fields are left out. */
  body(): ChatRoomWriteRequest {
    const description = this.description().trim();
    const groupId = this.groupId();
    return {
      name: this.name().trim(),
      ...(description ? { description } : {}),
      ...(groupId ? { groupId } : {}),
      isActive: this.isActive(),
      isAdminOnly: this.isAdminOnly(),
      isFree: this.isFree() === true,
      planIds: this.planIds(),
    };
  }

  private fill(
    room: AdminRoom | null,
    values: Pick<AdminRoom, 'name' | 'description' | 'groupId' | 'isActive' | 'isAdminOnly'> & {
      isFree: boolean | null;
    },
  ): void {
    this.editing.set(room);
    this.name.set(values.name);
    this.description.set(values.description);
    this.groupId.set(values.groupId);
    this.isActive.set(values.isActive);
    this.isAdminOnly.set(values.isAdminOnly);
    this.isFree.set(values.isFree);
    this.error.set('');
    this.saving.set(false);
    this.showAccessValidation.set(false);
    this.open.set(true);
  }
}

/** The group form's fields and flags. */
export class GroupForm {
  readonly open = signal(false);
  readonly editing = signal<{ readonly id: string; readonly isActive: boolean } | null>(null);
  readonly name = signal('');
  readonly saving = signal(false);

  openFor(group: { readonly id: string; readonly name: string; readonly isActive: boolean } | null): void {
    this.editing.set(group);
    this.name.set(group?.name ?? '');
    this.saving.set(false);
    this.open.set(true);
  }

  close(): void {
    this.open.set(false);
    this.saving.set(false);
  }
}
