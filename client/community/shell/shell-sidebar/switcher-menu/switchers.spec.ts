import { ViewHarness, community, withCommunities } from '../../main-page/testing/view-harness';
import { AdminSwitcher } from '../admin-switcher/admin-switcher';
import { CommunitySwitcher } from '../community-switcher/community-switcher';

const COMMUNITIES = [
  community('own', { name: 'Analytical Engines', userRole: 3, memberCount: 1200 }),
  community('adm', { name: 'Harbour Runners', userRole: 2, memberCount: 24 }),
  community('paid', { name: 'Tide Tables', userRole: 1, memberCount: 25 }),
  community('plain', { name: 'Loom Guild', userRole: 0 }),
];

describe('AdminSwitcher', () => {
  afterEach(() => localStorage.clear());

  it('asks for a community until one is administered', async () => {
    const switcher = await ViewHarness.open(AdminSwitcher, '/app/admin/dashboard');
    expect(switcher.texts('.trigger')).toEqual(['Select Community']);
  });

  it('lists the administered communities and switches or creates from there', async () => {
    const switcher = await ViewHarness.open(AdminSwitcher, '/app/admin/dashboard', (shell) => {
      withCommunities(shell, COMMUNITIES);
      shell.selectedAdminCommunity.set(COMMUNITIES[1]);
    });
    expect(switcher.texts('.trigger')).toEqual(['Harbour Runners Admin Panel']);
    await switcher.click('Harbour Runners Admin Panel');
    expect(switcher.shell.adminSwitcherOpen()).toBe(true);
    expect(switcher.texts('.menu-title')).toEqual(['YOUR COMMUNITIES']);
    expect(switcher.texts('.options .option')).toEqual([
      'Analytical Engines Owner 1200',
      'Harbour Runners Admin ⭐ Rising Star',
    ]);
    expect(switcher.element.querySelectorAll('.option.current .check')).toHaveLength(1);
    expect(switcher.texts('.option.current .name')).toEqual(['Harbour Runners']);

    const select = vi.spyOn(switcher.shell, 'selectAdminCommunity').mockImplementation(() => undefined);
    await switcher.click('Analytical Engines Owner 1200');
    expect(select).toHaveBeenCalledWith(COMMUNITIES[0]);
    expect(switcher.shell.adminSwitcherOpen()).toBe(false);

    await switcher.click('Harbour Runners Admin Panel');
    await switcher.click('Create New Community');
    expect(switcher.router.url).toBe('/app/admin/create-community');
  });
});

describe('CommunitySwitcher', () => {
  it('names each community with the user role, and closes on a click outside or Escape', async () => {
    const switcher = await ViewHarness.open(CommunitySwitcher, '/app/community/paid', (shell) => {
      const entries = withCommunities(shell, COMMUNITIES);
      shell.selectedCommunity.set(entries[2]);
    });
    expect(switcher.texts('.trigger')).toEqual(['Tide Tables Community']);
    await switcher.click('Tide Tables Community');
    expect(switcher.texts('.options .option')).toEqual([
      'Analytical Engines Owner 1.2K',
      'Harbour Runners Admin ⭐ Rising Star',
      'Tide Tables Paid 25',
      'Loom Guild Member',
    ]);
    expect(switcher.texts('.option.current .name')).toEqual(['Tide Tables']);

    document.body.click();
    await switcher.settle();
    expect(switcher.element.querySelector('.menu')).toBeNull();

    const trigger = switcher.control('Tide Tables Community')!;
    trigger.click();
    await switcher.settle();
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await switcher.settle();
    expect(switcher.element.querySelector('.menu')).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it.each([
    ['Loom Guild Member', 'selectCommunity'],
    ['Explore Communities', 'openExplore'],
  ] as const)('%j calls %s', async (name, action) => {
    const switcher = await ViewHarness.open(CommunitySwitcher, '/app/community/paid', (shell) => {
      shell.selectedCommunity.set(withCommunities(shell, COMMUNITIES)[2]);
    });
    const spy = vi.spyOn(switcher.shell, action).mockImplementation(() => undefined);
    await switcher.click('Tide Tables Community');
    await switcher.click(name);
    expect(spy).toHaveBeenCalledOnce();
    expect(switcher.element.querySelector('.menu')).toBeNull();
  });
});
