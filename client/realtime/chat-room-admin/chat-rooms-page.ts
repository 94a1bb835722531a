import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  Injector,
  afterNextRender,
  computed,
  effect,
  inject,
  signal,
  untracked,
} from '@angular/core';
import { UpperCasePipe } from '@angular/common';
import { CdkDrag, CdkDragDrop, CdkDropList, CdkDropListGroup } from '@angular/cdk/drag-drop';
import { Observable, Subscription } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { ApiResult, errorMessage } from '../../api/records/api-result';
import { BillingPlan } from '../../api/records/billing-plan';
import { ChatRoomsResult } from '../../api/records/chat';
import { ShellState } from '../../community/shell/shell-state';
import {
  AdminGroup,
  AdminRoom,
  ListPlace,
  UNGROUPED_LIST,
  bySortOrder,
  groupListId,
  moveRoom,
  orderItems,
  stepPlace,
  toAdminGroup,
  toAdminRoom,
} from './admin-rooms';
import { GroupFormDialog } from './group-form-dialog';
import { RoomFormDialog } from './room-form-dialog';
import { GroupForm, RoomForm } from './room-form';
import { PendingDelete, RoomRow, RoomRowHost } from './room-row';

/** How long the copy button says "Copied!". */
const COPIED_SHOWN_MS = 2000;

const LOAD_FAILED = 'Failed to load chat rooms';
const REORDER_FAILED = 'Failed to reorder chat rooms';
const GROUP_UPDATE_FAILED = 'Failed to update group';

/**
 * The administration of a community's chat rooms and room groups: creating, editing, activating,
 * deleting and arranging them, and limiting rooms to paid plans. It follows the community chosen
 * in the shell's administration switcher.
 */
@Component({
  selector: 'app-chat-rooms',
  imports: [CdkDropListGroup, CdkDropList, CdkDrag, UpperCasePipe, RoomRow, RoomFormDialog, GroupFormDialog],
  providers: [{ provide: RoomRowHost, useExisting: ChatRoomsPage }],
  templateUrl: './chat-rooms-page.html',
  styleUrls: ['./chat-rooms-page.css', './buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'chat-rooms' },
})
export class ChatRoomsPage implements RoomRowHost {
  private readonly api = inject(ApiService);
  private readonly shell = inject(ShellState);
  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef);
  private readonly injector = inject(Injector);

  protected readonly rooms = signal<readonly AdminRoom[]>([]);
  protected readonly groups = signal<readonly AdminGroup[]>([]);
  protected readonly plans = signal<readonly BillingPlan[]>([]);
  protected readonly loading = signal(false);
  protected readonly error = signal('');
  readonly roomForm = new RoomForm();
  protected readonly groupForm = new GroupForm();
  readonly pendingDelete = signal<PendingDelete | null>(null);
  protected readonly collapsed = signal<ReadonlySet<string>>(new Set());
  readonly copiedId = signal<string | null>(null);
  /** Said to screen readers after a keyboard move, since the row's new place is not otherwise announced. */
  protected readonly moveNotice = signal('');

  /** The lists as shown, sorted once whenever rooms or groups change rather than on every render. */
  protected readonly lists = computed(() => ({
    ungrouped: bySortOrder(this.rooms().filter((room) => !room.groupId)),
    groups: this.groups().map((group) => ({ ...group, rooms: bySortOrder(group.rooms) })),
  }));
  private readonly planNames = computed(() => new Map(this.plans().map((plan) => [plan.id, plan.name])));

  protected readonly ungroupedList = UNGROUPED_LIST;
  protected readonly groupListId = groupListId;

  private communityId = '';
  private roomsRequest: Subscription | null = null;
  private plansRequest: Subscription | null = null;
  private copiedTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    effect(() => {
      const community = this.shell.selectedAdminCommunity();
      untracked(() => this.show(community?.id ?? ''));
    });
    inject(DestroyRef).onDestroy(() => {
      this.roomsRequest?.unsubscribe();
      this.plansRequest?.unsubscribe();
      clearTimeout(this.copiedTimer);
    });
  }

  accessTitle(room: AdminRoom): string | null {
    if (room.isFree) return null;
    return room.planIds.map((id) => this.planNames().get(id) ?? id).join(', ');
  }

  isPending(kind: PendingDelete['kind'], id: string): boolean {
    const pending = this.pendingDelete();
    return pending?.kind === kind && pending.id === id;
  }

  protected toggleCollapsed(groupId: string): void {
    this.collapsed.update((ids) => {
      const next = new Set(ids);
      if (!next.delete(groupId)) next.add(groupId);
      return next;
    });
  }

  copyId(roomId: string): void {
    navigator.clipboard.writeText(roomId).then(
      () => {
        this.copiedId.set(roomId);
        clearTimeout(this.copiedTimer);
        this.copiedTimer = setTimeout(() => this.copiedId.set(null), COPIED_SHOWN_MS);
      },
      () => undefined,
    );
  }

  protected saveRoom(): void {
    const form = this.roomForm;
    const problem = form.problem();
    if (problem?.kind === 'error') return form.error.set(problem.text);
    if (problem) return form.showAccessValidation.set(true);
    const editing = form.editing();
    const fallback = editing ? 'Failed to update chat room' : 'Failed to create chat room';
    const body = form.body();
    form.error.set('');
    form.saving.set(true);
    const request = editing
      ? this.api.updateChatRoom(this.communityId, editing.id, body)
      : this.api.createChatRoom(this.communityId, body);
    request.subscribe({
      next: (answer) => {
        if (answer.success) {
          form.close();
          return this.loadRooms();
        }
        form.saving.set(false);
        form.error.set(answer.message || fallback);
      },
      error: (failure: unknown) => {
        form.saving.set(false);
        form.error.set(errorMessage(failure, fallback));
      },
    });
  }

  protected saveGroup(): void {
    const form = this.groupForm;
    const name = form.name().trim();
    if (!name) return;
    const editing = form.editing();
    form.saving.set(true);
    const request = editing
      ? this.api.updateChatRoomGroup(this.communityId, editing.id, { name, isActive: editing.isActive })
      : this.api.createChatRoomGroup(this.communityId, { name });
    this.send(
      request,
      () => (editing ? GROUP_UPDATE_FAILED : 'Failed to create group'),
      (success) => (success ? form.close() : form.saving.set(false)),
    );
  }

  protected toggleGroupActive(group: AdminGroup): void {
    const body = { name: group.name, isActive: !group.isActive };
    this.send(this.api.updateChatRoomGroup(this.communityId, group.id, body), () => GROUP_UPDATE_FAILED);
  }

  confirmDelete(): void {
    const pending = this.pendingDelete();
    if (!pending) return;
    const isRoom = pending.kind === 'room';
    const fallback = isRoom ? 'Failed to delete chat room' : 'Failed to delete group';
    const request = isRoom
      ? this.api.deleteChatRoom(this.communityId, pending.id)
      : this.api.deleteChatRoomGroup(this.communityId, pending.id);
    this.send(
      request,
      (failure) => errorMessage(failure, fallback),
      () => this.pendingDelete.set(null),
    );
  }

  protected dropped(event: CdkDragDrop<unknown>): void {
    this.move(
      { listId: event.previousContainer.id, index: event.previousIndex },
      { listId: event.container.id, index: event.currentIndex },
    );
  }

  /** The keyboard's way to do what a drag does: one step up or down, across list edges. */
  step(room: AdminRoom, listId: string, index: number, direction: -1 | 1): void {
    const to = stepPlace(this.lists(), { listId, index }, direction);
    if (!to) return;
    this.move({ listId, index }, to);
    const group = this.groups().find((candidate) => groupListId(candidate.id) === to.listId);
    this.moveNotice.set(`${room.name} moved to position ${to.index + 1} in ${group?.name ?? 'ungrouped channels'}`);
    // Moving the row in the document drops its focus; give it back so that steps can be repeated.
    afterNextRender(
      () => {
        const row = this.host.nativeElement.querySelector(`[data-room="${CSS.escape(room.id)}"]`);
        const buttons = [...(row?.querySelectorAll<HTMLButtonElement>('.move') ?? [])];
        (direction < 0 ? buttons : buttons.reverse()).find((button) => !button.disabled)?.focus();
      },
      { injector: this.injector },
    );
  }

  canStep(listId: string, index: number, direction: -1 | 1): boolean {
    return stepPlace(this.lists(), { listId, index }, direction) !== null;
  }

  private show(communityId: string): void {
    this.communityId = communityId;
    this.rooms.set([]);
    this.groups.set([]);
    this.plans.set([]);
    this.error.set('');
    this.pendingDelete.set(null);
    this.roomForm.close();
    this.groupForm.close();
    if (!communityId) return;
    this.loadRooms();
    this.plansRequest?.unsubscribe();
    this.plansRequest = this.api.getBillingPlans(communityId).subscribe({
      next: (answer) => this.plans.set(answer.success ? (answer.plans ?? []) : []),
      // Without plans the page still works; only the paid choice has nothing to offer.
      error: (failure: unknown) => console.error('Could not load the billing plans', failure),
    });
  }

  private loadRooms(): void {
    this.roomsRequest?.unsubscribe();
    this.loading.set(true);
    this.roomsRequest = this.api.getChatRooms(this.communityId).subscribe({
      next: (answer) => {
        this.loading.set(false);
        if (answer.success) this.keep(answer);
        else this.error.set(answer.message || LOAD_FAILED);
      },
      error: () => {
        this.loading.set(false);
        this.error.set(LOAD_FAILED);
      },
    });
  }

  private keep(answer: ChatRoomsResult): void {
    this.rooms.set((answer.rooms ?? []).map(toAdminRoom));
    this.groups.set((answer.groups ?? []).map(toAdminGroup));
  }

  private move(from: ListPlace, to: ListPlace): void {
    if (from.listId === to.listId && from.index === to.index) return;
    const lists = moveRoom(this.lists(), from, to);
    this.rooms.set([...lists.ungrouped, ...lists.groups.flatMap((group) => group.rooms)]);
    this.groups.set(lists.groups);
    this.api.reorderChatRooms(this.communityId, orderItems(lists)).subscribe({
      next: (answer) => (answer.success ? this.keep(answer) : this.error.set(answer.message || REORDER_FAILED)),
      error: () => this.error.set(REORDER_FAILED),
    });
  }

  /** Sends a change that reloads the rooms when it succeeds and shows why in the banner when not. */
  private send(
    request: Observable<ApiResult>,
    failed: (failure?: unknown) => string,
    settled: (success: boolean) => void = () => undefined,
  ): void {
    request.subscribe({
      next: (answer) => {
        settled(answer.success);
        if (answer.success) this.loadRooms();
        else this.error.set(answer.message || failed());
      },
      error: (failure: unknown) => {
        settled(false);
        this.error.set(failed(failure));
      },
    });
  }
}
